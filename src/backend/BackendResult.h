#pragma once
// The answer of one back-end call: success flag, status code text ("200", "401", "404", "409",
// ...), error text, JSON body (reads carry "rows") and the in-date of the row or account concerned.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/BackendRow.h"

class BackendResult {
public:
    BackendResult();  // a failure with no status, for "no answer yet" holders

    static BackendResult Ok(nlohmann::json body, std::string inDate = {});
    // The game's error path splits "{text}_{status}" at "_", so error texts never carry one: any
    // "_" in `message` becomes a space.
    static BackendResult Failure(std::string statusCode, std::string message);

    bool IsSuccess() const { return success_; }
    const std::string& StatusCode() const { return statusCode_; }
    const std::string& Message() const { return message_; }
    const nlohmann::json& Body() const { return *body_; }
    const std::string& GetInDate() const { return inDate_; }

    // The body's "rows", in the service's order; empty when there are none. They live as long as
    // this result (or a copy of it).
    const std::vector<BackendRow>& Rows() const { return rows_; }

private:
    bool success_ = false;
    std::string statusCode_;
    std::string message_;
    std::shared_ptr<const nlohmann::json> body_;
    std::string inDate_;
    std::vector<BackendRow> rows_;
};
