/*
 * Builds results through two factories, Ok and Failure, which both start from the default failure
 * and fill in what differs.
 */
#include "backend/BackendResult.h"

#include <algorithm>

#include <nlohmann/json.hpp>

// The body starts as an empty object, never null, because Body() dereferences it unchecked.
BackendResult::BackendResult() : body_(std::make_shared<const nlohmann::json>(nlohmann::json::object())) {}

BackendResult BackendResult::Ok(nlohmann::json body, std::string inDate) {
    BackendResult r;
    r.success_ = true;
    r.statusCode_ = "200";
    r.body_ = std::make_shared<const nlohmann::json>(std::move(body));
    r.inDate_ = std::move(inDate);
    // Rows point into the shared body, so copies of the result keep them valid.
    const nlohmann::json& b = *r.body_;
    // A body without a "rows" array is still a success; Rows() is then empty.
    if (b.is_object()) {
        auto rows = b.find("rows");
        if (rows != b.end() && rows->is_array()) {
            r.rows_.reserve(rows->size());
            for (const auto& row : *rows) r.rows_.emplace_back(r.body_, &row);
        }
    }
    return r;
}

BackendResult BackendResult::Failure(std::string statusCode, std::string message) {
    BackendResult r;
    r.statusCode_ = std::move(statusCode);
    std::replace(message.begin(), message.end(), '_', ' ');
    r.message_ = std::move(message);
    return r;
}

