#pragma once
// One HTTP connection to a brasshold-server: sends a call of its API and reads the answer into a
// BackendResult. A refused connection, a time-out or an unreadable answer comes back as a failure
// with a status the game's error path shows ("503", "408", "502"). Used by one thread at a time.
#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "backend/BackendResult.h"

namespace httplib {
class Client;
}

struct BackendHttpTimeouts {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds read{10000};
};

class BackendHttpClient {
public:
    // "http://host:port" or "https://host:port"; false for anything else.
    static bool IsServerUrl(const std::string& url);
    // Percent-encodes a query or path value.
    static std::string Encode(const std::string& value);

    BackendHttpClient(const std::string& url, BackendHttpTimeouts timeouts = {});
    ~BackendHttpClient();

    // `path` below the version prefix ("/tables/basedata/rows?limit=1"); `body` null sends none.
    BackendResult Call(const std::string& method, const std::string& path, const nlohmann::json& body,
                       const std::string& bearer);
    // Breaks a call in progress from another thread (shutting down).
    void Stop();

private:
    std::string url_;
    std::unique_ptr<httplib::Client> client_;
};
