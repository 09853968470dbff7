#pragma once
// Typed reads of one table row's columns. A missing column or a cell of the wrong type is a
// DataError naming the file, the line and the column.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/CsvRow.h"

class RowReader {
public:
    RowReader(const CsvRow& row, const std::string& file) : row_(row), file_(file) {}

    // A whole number in 32-bit range.
    std::int32_t Int(std::string_view column) const;
    // A number written with a fractional part ("2.0"); a whole number is refused.
    float Float(std::string_view column) const;
    // A cell that does not read as a number (empty is fine).
    const std::string& Text(std::string_view column) const;
    // A whole number read from the cell's text as 64-bit; one beyond 32 bits reaches the table as a
    // float and does not parse.
    std::int64_t Int64(std::string_view column) const;
    // One whole number, or several as a text separated by ";" (empty pieces add nothing).
    std::vector<int> IntList(std::string_view column) const;
    // The cell whatever its type.
    const CsvValue& Cell(std::string_view column) const;

    [[noreturn]] void Fail(std::string_view column, const std::string& problem) const;

    const CsvRow& Row() const { return row_; }
    const std::string& File() const { return file_; }
    int Line() const { return row_.Line(); }

    // "the whole number 2", "the text \"abc\"", ...
    static std::string Describe(const CsvValue& v);

private:
    const CsvRow& row_;
    const std::string& file_;
};
