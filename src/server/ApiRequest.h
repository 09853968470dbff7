#pragma once
// Reading one HTTP request of the API: its JSON body, typed fields, query numbers and the bearer
// token. Anything malformed or of the wrong type is a "400" BackendError naming the field.
#include <string>

#include <nlohmann/json.hpp>

namespace httplib {
struct Request;
}

class ApiRequest {
public:
    explicit ApiRequest(const httplib::Request& request) : request_(request) {}

    // The body as a JSON object (an empty body reads as {}).
    const nlohmann::json& Body();
    std::string Text(const char* field, bool required = true);
    nlohmann::json Field(const char* field);
    // A whole number from the query string, `fallback` when absent.
    int QueryInt(const char* name, int fallback) const;
    std::string Query(const char* name) const;
    // The path part matched by the route's n-th group.
    std::string Match(int n) const;
    // The token of "Authorization: Bearer TOKEN", empty when there is none.
    std::string Bearer() const;
    std::string Address() const;

private:
    const httplib::Request& request_;
    nlohmann::json body_;
    bool parsed_ = false;
};
