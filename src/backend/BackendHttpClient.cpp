/*
 * Carries one API call over HTTP and turns what comes back into a BackendResult. The constructor
 * fixes the base URL and the time limits. Call then builds a request, sends it on that client and
 * passes the status and body to BackendWire::ParseAnswer. When no HTTP answer arrives, Call picks
 * the failure status itself, so callers handle transport errors and server refusals alike.
 */
#include "backend/BackendHttpClient.h"

#include <regex>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/BackendWire.h"

bool BackendHttpClient::IsServerUrl(const std::string& url) {
    // The host is a bracketed IPv6 literal or a plain name; a path, query or user part fails the
    // match.
    static const std::regex kUrl(R"(^https?://(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9.-]+)(:[0-9]{1,5})?/?$)");
    return std::regex_match(url, kUrl);
}

std::string BackendHttpClient::Encode(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes above 0x7F stay in the range std::isalnum accepts and index kHex
    // correctly: "/" (0x2F) becomes "%2F".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

// `url` must not be empty, because back() reads its last character. One trailing slash goes, since
// request paths start with one.
BackendHttpClient::BackendHttpClient(const std::string& url, BackendHttpTimeouts timeouts)
    : url_(url.back() == '/' ? url.substr(0, url.size() - 1) : url),
      client_(std::make_unique<httplib::Client>(url_)) {
    client_->set_connection_timeout(timeouts.connect);
    client_->set_read_timeout(timeouts.read);
    client_->set_write_timeout(timeouts.read);
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true);
}

BackendHttpClient::~BackendHttpClient() = default;

void BackendHttpClient::Stop() {
    client_->stop();
}

BackendResult BackendHttpClient::Call(const std::string& method, const std::string& path, const nlohmann::json& body,
                                      const std::string& bearer) {
    httplib::Request request;
    request.method = method;
    request.path = std::string(BackendWire::kPrefix) + path;
    if (!bearer.empty()) request.set_header("Authorization", "Bearer " + bearer);
    if (!body.is_null()) {
        // Invalid UTF-8 in a text is replaced instead of making dump throw.
        request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        request.set_header("Content-Type", "application/json");
    }
    httplib::Result answer = client_->send(request);
    if (!answer) {
        switch (answer.error()) {
            case httplib::Error::Read:
            case httplib::Error::Write:
            case httplib::Error::ConnectionTimeout:
                return BackendResult::Failure("408", "The server at " + url_ + " did not answer in time");
            case httplib::Error::SSLServerVerification:
                return BackendResult::Failure("503", "The server at " + url_ + " has an untrusted certificate");
            default:
                return BackendResult::Failure("503", "Cannot reach the server at " + url_ + ": " +
                                                         httplib::to_string(answer.error()));
        }
    }
    return BackendWire::ParseAnswer(answer->status, answer->body);
}
