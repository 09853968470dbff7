/*
 * Turns the login request into compact JSON text.
 */
#include "online/WebRequest_login.h"

#include <nlohmann/json.hpp>

std::string WebRequest_login::ToJson() const {
    nlohmann::ordered_json json;
    json["user_key"] = user_key;
    json["language"] = language;
    json["fcm_key"] = fcm_key;
    json["android_keys"] = android_keys;
    json["device_serial"] = device_serial;
    json["package_version"] = package_version;
    // Invalid UTF-8 becomes the replacement character; the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
