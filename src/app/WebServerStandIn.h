#pragma once
// A stand-in of the game's own web server: POST /login answers with the enciphered JSON the game
// expects (result 100, the user key sent); every request body is kept for the tests to read.
#include <mutex>
#include <string>
#include <vector>

#include "app/StandInServer.h"

class WebServerStandIn : public StandInServer {
public:
    // `secret` is the shared cipher secret (the game's "web_secret" setting).
    explicit WebServerStandIn(std::string secret);
    ~WebServerStandIn() override { Stop(); }

    // The bodies received, by request name, in order.
    std::vector<std::pair<std::string, std::string>> Bodies() const;

private:
    std::string secret_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> bodies_;
};
