#pragma once
// One data row of a table: its typed cells by column name, and the file line it came from.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/CsvValue.h"

// The header line of a table; shared by all its rows.
struct CsvHeader {
    std::vector<std::string> names;  // as written, in order
    // name -> positions holding it, last first (a later duplicate column wins)
    std::unordered_map<std::string, std::vector<int>> positions;

    explicit CsvHeader(std::vector<std::string> columnNames);
};

class CsvRow {
public:
    CsvRow(std::shared_ptr<const CsvHeader> header, std::vector<CsvValue> cells, int line)
        : header_(std::move(header)), cells_(std::move(cells)), line_(line) {}

    // The value stored under the column name, or nothing when the row lacks that column.
    const CsvValue* Find(std::string_view column) const;
    bool Has(std::string_view column) const { return Find(column) != nullptr; }
    // 1-based position of the cell that holds the column's value; 0 when absent.
    int ColumnNumber(std::string_view column) const;

    // Distinct column names present in this row, in the order they were first stored.
    std::vector<std::string> ColumnNames() const;
    std::size_t CellCount() const { return cells_.size(); }

    int Line() const { return line_; }

private:
    int PositionOf(std::string_view column) const;

    std::shared_ptr<const CsvHeader> header_;
    std::vector<CsvValue> cells_;  // one per header column, cut to the shorter of header and line
    int line_;
};
