/*
 * Reads typed cells out of one row of a shared JSON body. Text and Number both go through Cell,
 * which finds the column and then its kind; a wrong shape at any level gives no value instead of
 * an exception.
 */
#include "backend/BackendRow.h"

#include <charconv>

#include <nlohmann/json.hpp>

BackendRow::BackendRow(std::shared_ptr<const nlohmann::json> body, const nlohmann::json* row)
    : body_(std::move(body)), row_(row) {}

bool BackendRow::Has(std::string_view column) const {
    return row_->is_object() && row_->contains(column);
}

// The pointer returned leads into the shared body, so it is valid only while that body lives.
const nlohmann::json* BackendRow::Cell(std::string_view column, const char* kind) const {
    if (!row_->is_object()) return nullptr;
    auto it = row_->find(column);
    if (it == row_->end() || !it->is_object()) return nullptr;
    auto value = it->find(kind);
    return value == it->end() ? nullptr : &*value;
}

std::optional<std::string> BackendRow::Text(std::string_view column) const {
    const nlohmann::json* cell = Cell(column, "S");
    if (!cell || !cell->is_string()) return std::nullopt;
    return cell->get<std::string>();
}

std::optional<double> BackendRow::Number(std::string_view column) const {
    const nlohmann::json* cell = Cell(column, "N");
    if (!cell) return std::nullopt;
    if (cell->is_number()) return cell->get<double>();
    if (cell->is_string()) {
        // Services that send numbers as texts ("N": "12") are read the same way.
        const auto& text = cell->get_ref<const std::string&>();
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number: "12" gives 12, while "12px" stops early and gives none,
        // as does an empty text.
        if (ec == std::errc{} && end == text.data() + text.size() && !text.empty()) return value;
    }
    return std::nullopt;
}
