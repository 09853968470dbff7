/*
 * Finds a row's cells by column name through the header its table shares.
 */
#include "data/CsvRow.h"

#include <algorithm>

CsvHeader::CsvHeader(std::vector<std::string> columnNames) : names(std::move(columnNames)) {
    // Walking backwards puts the last position first: for columns a, b, a the entry for a is 2, 0.
    for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i) positions[names[static_cast<std::size_t>(i)]].push_back(i);
}

int CsvRow::PositionOf(std::string_view column) const {
    auto it = header_->positions.find(std::string(column));
    if (it == header_->positions.end()) return -1;
    // A short row falls back to an earlier duplicate: with two cells, position 2 is skipped and 0
    // is used.
    for (int pos : it->second)
        if (pos < static_cast<int>(cells_.size())) return pos;
    return -1;
}

const CsvValue* CsvRow::Find(std::string_view column) const {
    int pos = PositionOf(column);
    return pos < 0 ? nullptr : &cells_[static_cast<std::size_t>(pos)];
}

int CsvRow::ColumnNumber(std::string_view column) const { return PositionOf(column) + 1; }

std::vector<std::string> CsvRow::ColumnNames() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // Relies on a row having no more cells than the header has names.
        const std::string& n = header_->names[i];
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    return out;
}
