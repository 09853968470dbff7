#pragma once
// One row of a back-end answer: columns whose values are {"S": text} or {"N": number}.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class BackendRow {
public:
    // `row` must point into `body`, which keeps it alive.
    BackendRow(std::shared_ptr<const nlohmann::json> body, const nlohmann::json* row);

    bool Has(std::string_view column) const;
    // The "S" value of a column; none when the column is absent or not a text.
    std::optional<std::string> Text(std::string_view column) const;
    // The "N" value of a column (a number, or a text holding one); none otherwise.
    std::optional<double> Number(std::string_view column) const;
    const nlohmann::json& Json() const { return *row_; }

private:
    const nlohmann::json* Cell(std::string_view column, const char* kind) const;

    std::shared_ptr<const nlohmann::json> body_;
    const nlohmann::json* row_;
};
