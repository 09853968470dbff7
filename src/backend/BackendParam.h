#pragma once
// The columns of one table write: names in the order they were added, each a text ("S") or a
// number ("N"). Adding a name again replaces its value.
#include <concepts>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class BackendParam {
public:
    using Value = std::variant<std::string, double>;
    using Column = std::pair<std::string, Value>;

    BackendParam& Add(const std::string& column, std::string text);
    BackendParam& Add(const std::string& column, const char* text) { return Add(column, std::string(text)); }
    BackendParam& Add(const std::string& column, double number);
    template <std::integral T>
    BackendParam& Add(const std::string& column, T number) { return Add(column, static_cast<double>(number)); }

    const std::vector<Column>& Columns() const { return columns_; }
    bool Empty() const { return columns_.empty(); }

private:
    BackendParam& Set(const std::string& column, Value value);
    std::vector<Column> columns_;
};

// One row of a batch insert: the table and the new row's columns.
struct BackendInsert {
    std::string table;
    BackendParam columns;
};
