#pragma once
// One typed table cell: a 32-bit integer, a 32-bit float or a text, as the table reader types it.
#include <cstdint>
#include <string>
#include <variant>

using CsvValue = std::variant<std::int32_t, float, std::string>;

inline bool IsInt(const CsvValue& v) { return std::holds_alternative<std::int32_t>(v); }
inline bool IsFloat(const CsvValue& v) { return std::holds_alternative<float>(v); }
inline bool IsText(const CsvValue& v) { return std::holds_alternative<std::string>(v); }
