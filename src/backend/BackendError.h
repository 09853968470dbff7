#pragma once
// A refused or failed back-end operation: the status code text the caller sees and its error text.
#include <stdexcept>
#include <string>

class BackendError : public std::runtime_error {
public:
    BackendError(std::string statusCode, const std::string& message)
        : std::runtime_error(message), statusCode_(std::move(statusCode)) {}
    const std::string& StatusCode() const { return statusCode_; }

private:
    std::string statusCode_;
};
