/*
 * Gives route handlers typed values from one httplib request and throws a "400" BackendError for a
 * malformed body, field or number. Text reads through Field, and Field through Body, which parses
 * on first use and keeps the result. The request is only referenced, so it must outlive this
 * object.
 */
#include "server/ApiRequest.h"

#include <charconv>

#include <httplib.h>

#include "backend/BackendError.h"

using nlohmann::json;

const json& ApiRequest::Body() {
    if (parsed_) return body_;
    // With exceptions off, bad JSON comes back as a discarded value, which the next check turns
    // into a 400.
    body_ = request_.body.empty() ? json::object() : json::parse(request_.body, nullptr, false);
    if (body_.is_discarded()) throw BackendError("400", "The request body is not valid JSON");
    if (!body_.is_object()) throw BackendError("400", "The request body must be a JSON object");
    // Set only after both checks, so a refused body is refused again on the next read.
    parsed_ = true;
    return body_;
}

json ApiRequest::Field(const char* field) {
    const json& body = Body();
    auto it = body.find(field);
    return it == body.end() ? json() : *it;
}

std::string ApiRequest::Text(const char* field, bool required) {
    json value = Field(field);
    if (value.is_null() && !required) return {};
    if (!value.is_string()) throw BackendError("400", std::string("\"") + field + "\" must be a text");
    return value.get<std::string>();
}

int ApiRequest::QueryInt(const char* name, int fallback) const {
    if (!request_.has_param(name)) return fallback;
    std::string text = request_.get_param_value(name);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that doesn't fit: "12x" yields 12 with end before
    // the x, so end is compared too.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
        throw BackendError("400", std::string("Query parameter ") + name + " must be a whole number");
    return value;
}

std::string ApiRequest::Query(const char* name) const {
    return request_.has_param(name) ? request_.get_param_value(name) : std::string();
}

std::string ApiRequest::Match(int n) const {
    return n < static_cast<int>(request_.matches.size()) ? std::string(request_.matches[n]) : std::string();
}

std::string ApiRequest::Bearer() const {
    std::string header = request_.get_header_value("Authorization");
    constexpr std::string_view kScheme = "Bearer ";
    if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0) return {};
    return header.substr(kScheme.size());
}

std::string ApiRequest::Address() const {
    return request_.remote_addr;
}
