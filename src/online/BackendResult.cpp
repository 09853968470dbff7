/*
 * Builds the outcome of a back-end request and hands out the rows of its JSON body.
 */
#include "online/BackendResult.h"

#include <algorithm>

#include <nlohmann/json.hpp>

// An empty object stands in for a missing body, so Rows can look into `body_` of a failure too.
BackendResult::BackendResult() : body_(std::make_shared<const nlohmann::json>(nlohmann::json::object())) {}

BackendResult BackendResult::Ok(nlohmann::json body, std::string inDate) {
    BackendResult r;
    r.success_ = true;
    r.statusCode_ = "200";
    r.body_ = std::make_shared<const nlohmann::json>(std::move(body));
    r.inDate_ = std::move(inDate);
    return r;
}

BackendResult BackendResult::Failure(std::string statusCode, std::string message) {
    BackendResult r;
    r.statusCode_ = std::move(statusCode);
    // Underscores become spaces in the message only: "not_found" reads "not found", while the
    // status code stays as given.
    std::replace(message.begin(), message.end(), '_', ' ');
    r.message_ = std::move(message);
    return r;
}

std::vector<BackendRow> BackendResult::Rows() const {
    std::vector<BackendRow> rows;
    if (!body_->is_object()) return rows;
    auto it = body_->find("rows");
    if (it == body_->end() || !it->is_array()) return rows;
    rows.reserve(it->size());
    // The shared body goes along because `&row` points into its memory, not at a copy.
    for (const auto& row : *it) rows.emplace_back(body_, &row);
    return rows;
}
