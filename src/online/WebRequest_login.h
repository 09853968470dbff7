#pragma once
// The body of the game web server's login request.
#include <string>

struct WebRequest_login {
    std::string user_key;
    std::string language;
    std::string fcm_key;
    std::string android_keys;
    std::string device_serial;
    int package_version = 1;

    // A JSON object with the members in declaration order.
    std::string ToJson() const;
};
