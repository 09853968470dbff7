#include "app/WebServerStandIn.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "online/WebCipher.h"

WebServerStandIn::WebServerStandIn(std::string secret) : secret_(std::move(secret)) {
    Http().Post(R"(/([a-z_]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        {
            std::lock_guard lock(mutex_);
            bodies_.emplace_back(name, req.body);
        }
        if (name != "login") {
            res.set_content("ok", "text/plain");
            return;
        }
        const nlohmann::json request = nlohmann::json::parse(req.body, nullptr, false);
        if (!request.is_object() || !request.contains("user_key") || !request["user_key"].is_string()) {
            res.status = 400;
            res.set_content("not a login request", "text/plain");
            return;
        }
        nlohmann::ordered_json answer = {{"result", 100},
                                         {"user_key", request["user_key"]},
                                         {"msg", "welcome"},
                                         {"update_url", ""},
                                         {"popup_url", ""}};
        auto sealed = WebCipher(secret_).Encrypt(answer.dump());
        if (!sealed) {
            res.status = 500;
            return;
        }
        res.set_content(*sealed, "text/plain");
    });
}

std::vector<std::pair<std::string, std::string>> WebServerStandIn::Bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
}
