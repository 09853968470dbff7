#pragma once
// Where the server clock asks for the time; the sign-in controller provides it once the back-end
// service is up.
#include <functional>
#include <string>

class ServerTimeSource {
public:
    // Answers a server-time request: success and the reply's "utcTime" text.
    using TimeAnswer = std::function<void(bool success, const std::string& utcTime)>;
    // Sends a server-time request; the answer may come in a later frame.
    virtual void FetchServerTime(TimeAnswer answer) = 0;

protected:
    ~ServerTimeSource() = default;
};
