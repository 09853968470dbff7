/*
 * Converts between back-end types and their HTTP form, in both directions. Columns and
 * ParseColumns mirror each other for typed cells. HttpStatus and Envelope produce the status and
 * body of an answer, which ParseAnswer turns back into a BackendResult.
 */
#include "backend/BackendWire.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "backend/BackendError.h"
#include "backend/GameRowStore.h"

using nlohmann::json;

json BackendWire::Columns(const BackendParam& columns) {
    json out = json::object();
    for (const auto& [name, value] : columns.Columns()) out[name] = GameRowStore::Cell(value);
    return out;
}

BackendParam BackendWire::ParseColumns(const json& columns) {
    if (!columns.is_object()) throw BackendError("400", "\"columns\" must be an object of typed cells");
    BackendParam out;
    for (const auto& [name, cell] : columns.items()) {
        // The checks run left to right, so cell["S"] is read only once the key is known to exist;
        // on a const object a missing key is undefined behaviour. The size test refuses a cell
        // holding both kinds.
        if (cell.is_object() && cell.size() == 1 && cell.contains("S") && cell["S"].is_string()) {
            out.Add(name, cell["S"].get<std::string>());
        } else if (cell.is_object() && cell.size() == 1 && cell.contains("N") && cell["N"].is_number()) {
            out.Add(name, cell["N"].get<double>());
        } else {
            throw BackendError("400", "Column " + name + " must be {\"S\": text} or {\"N\": number}");
        }
    }
    return out;
}

int BackendWire::HttpStatus(const BackendResult& result) {
    if (result.IsSuccess()) return 200;
    int code = 0;
    const std::string& text = result.StatusCode();
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // Only a complete number from 400 to 599 passes: "404" gives 404, but an empty status or a
    // failure marked "200" gives 500.
    if (ec != std::errc{} || end != text.data() + text.size() || code < 400 || code > 599) return 500;
    return code;
}

std::string BackendWire::Envelope(const BackendResult& result) {
    json out = result.IsSuccess() ? json{{"body", result.Body()}, {"inDate", result.GetInDate()}}
                                  : json{{"error", result.Message()}};
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

BackendResult BackendWire::ParseAnswer(int httpStatus, const std::string& body) {
    // With exceptions off, bad JSON yields a discarded value that fails every is_object() test
    // below.
    json answer = json::parse(body, nullptr, false);
    std::string status = std::to_string(httpStatus);
    if (httpStatus == 200) {
        if (answer.is_object() && answer.contains("body") && answer["body"].is_object() &&
            (!answer.contains("inDate") || answer["inDate"].is_string())) {
            return BackendResult::Ok(answer["body"], answer.value("inDate", std::string()));
        }
        return BackendResult::Failure("502", "Unreadable answer from the server");
    }
    // The server's own error text wins; otherwise, as with a proxy's HTML page, the message is
    // built from the status.
    if (answer.is_object() && answer.contains("error") && answer["error"].is_string())
        return BackendResult::Failure(status, answer["error"].get<std::string>());
    return BackendResult::Failure(status, "Server answered HTTP " + status);
}
