/*
 * Parses the deciphered login answer, rejecting all of it when one member it reads has the wrong
 * type.
 */
#include "online/WebResponse_login.h"

#include <nlohmann/json.hpp>

std::optional<WebResponse_login> WebResponse_login::FromJson(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    WebResponse_login answer;
    // Gives false just for a value that is present, not null and not text.
    auto text_of = [&json](const char* name, std::string& into) {
        auto it = json.find(name);
        if (it == json.end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        into = it->get<std::string>();
        return true;
    };
    auto result = json.find("result");
    if (result == json.end() || !result->is_number_integer()) return std::nullopt;
    answer.result = result->get<int>();
    if (!text_of("user_key", answer.user_key) || !text_of("msg", answer.msg) ||
        !text_of("update_url", answer.update_url) || !text_of("popup_url", answer.popup_url))
        return std::nullopt;
    return answer;
}
