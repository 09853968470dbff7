/*
 * Collects columns through Set, which both Add overloads here use, so names stay unique.
 */
#include "backend/BackendParam.h"

BackendParam& BackendParam::Add(const std::string& column, std::string text) {
    return Set(column, Value{std::move(text)});
}

BackendParam& BackendParam::Add(const std::string& column, double number) {
    return Set(column, Value{number});
}

BackendParam& BackendParam::Set(const std::string& column, Value value) {
    // A linear search keeps insertion order: a replaced value stays at its first position.
    for (auto& [name, v] : columns_) {
        if (name == column) {
            v = std::move(value);
            return *this;
        }
    }
    columns_.emplace_back(column, std::move(value));
    return *this;
}
