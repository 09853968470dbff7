#pragma once
// The game web server's login answer, once deciphered.
#include <optional>
#include <string>

struct WebResponse_login {
    int result = 0;  // an E_WebRequestResult value
    std::string user_key;
    std::string msg;
    std::string update_url;
    std::string popup_url;

    // None unless `json` is an object with a whole-number result and text members (an absent
    // text member stays empty).
    static std::optional<WebResponse_login> FromJson(const std::string& json);
};
