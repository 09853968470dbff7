/*
 * Serves one POST route that first records the body under its request name, then answers: an
 * enciphered JSON reply for a login, a plain ok for other names. The handler and Bodies share the
 * recorded list under one mutex.
 */
#include "app/WebServerStandIn.h"

#include <nlohmann/json.hpp>

#include "online/WebCipher.h"

WebServerStandIn::WebServerStandIn(std::string secret) : secret_(std::move(secret)) {
    Post(R"(/([a-z_]+))", [this](const Request& req) {
        const std::string& name = req.matches[1];
        {
            // Held for the append only; a login refused further down is still recorded.
            std::lock_guard lock(mutex_);
            bodies_.emplace_back(name, req.body);
        }
        if (name != "login") return Reply{200, "ok"};
        // With exceptions off, broken JSON gives a discarded value, which is no object and so ends
        // in the 400.
        const nlohmann::json request = nlohmann::json::parse(req.body, nullptr, false);
        if (!request.is_object() || !request.contains("user_key") || !request["user_key"].is_string())
            return Reply{400, "not a login request"};
        nlohmann::ordered_json answer = {{"result", 100},
                                         {"user_key", request["user_key"]},
                                         {"msg", "welcome"},
                                         {"update_url", ""},
                                         {"popup_url", ""}};
        auto sealed = WebCipher(secret_).Encrypt(answer.dump());
        return sealed ? Reply{200, *sealed} : Reply{500, "cannot encipher"};
    });
}

std::vector<std::pair<std::string, std::string>> WebServerStandIn::Bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
}
