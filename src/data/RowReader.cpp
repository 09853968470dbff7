/*
 * Turns the loosely typed cells of a row into the exact type a data struct asks for. The typed
 * reads fetch their cell through Cell, test which type it holds, and hand any mismatch to Fail,
 * which throws with the row's place in the file.
 */
#include "data/RowReader.h"

#include <sstream>

#include "data/CSVReader.h"
#include "data/DataError.h"

namespace {
// Gives the number and the quoted name, such as 3 "gold", or the name alone when the row has no
// positive number for the column, so a missing column can still be reported.
std::string ColumnLabel(const CsvRow& row, std::string_view column) {
    int n = row.ColumnNumber(column);
    std::string quoted = "\"" + std::string(column) + "\"";
    return n > 0 ? std::to_string(n) + " " + quoted : quoted;
}
}  // namespace

std::string RowReader::Describe(const CsvValue& v) {
    if (IsInt(v)) return "the whole number " + std::to_string(std::get<std::int32_t>(v));
    if (IsFloat(v)) {
        std::ostringstream s;
        s << std::get<float>(v);
        return "the number " + s.str();
    }
    const std::string& t = std::get<std::string>(v);
    return t.empty() ? "an empty cell" : "the text \"" + t + "\"";
}

// Never returns, which is why callers can use the cell right after their check without an else
// branch.
void RowReader::Fail(std::string_view column, const std::string& problem) const {
    throw DataError(file_, row_.Line(), ColumnLabel(row_, column), problem);
}

const CsvValue& RowReader::Cell(std::string_view column) const {
    const CsvValue* v = row_.Find(column);
    if (!v) Fail(column, "the column is missing");
    return *v;
}

std::int32_t RowReader::Int(std::string_view column) const {
    const CsvValue& v = Cell(column);
    if (!IsInt(v)) Fail(column, "expected a whole number, found " + Describe(v));
    return std::get<std::int32_t>(v);
}

float RowReader::Float(std::string_view column) const {
    const CsvValue& v = Cell(column);
    // Tested before the general check so that a cell such as 2 gets advice on how to write it.
    if (IsInt(v))
        Fail(column, "expected a number with a fractional part (write 2.0, not 2), found " + Describe(v));
    if (!IsFloat(v)) Fail(column, "expected a number, found " + Describe(v));
    return std::get<float>(v);
}

const std::string& RowReader::Text(std::string_view column) const {
    const CsvValue& v = Cell(column);
    if (!IsText(v)) Fail(column, "expected a text, found " + Describe(v));
    return std::get<std::string>(v);
}

// The value is widened from a 32-bit cell, so the result stays within 32-bit range. A float cell
// gets its own message because a whole number too large for 32 bits arrives as one.
std::int64_t RowReader::Int64(std::string_view column) const {
    const CsvValue& v = Cell(column);
    if (IsFloat(v)) Fail(column, "expected a whole number within 32-bit range, found " + Describe(v));
    if (!IsInt(v)) Fail(column, "expected a whole number, found " + Describe(v));
    return std::get<std::int32_t>(v);
}

// Keeps the order and any duplicates: "3;;7" gives 3 and 7, a plain 5 gives one entry, and an
// empty cell gives an empty list.
std::vector<int> RowReader::IntList(std::string_view column) const {
    const CsvValue& v = Cell(column);
    std::vector<int> out;
    if (IsInt(v)) {
        out.push_back(std::get<std::int32_t>(v));
    } else if (IsText(v)) {
        std::string_view s = std::get<std::string>(v);
        while (!s.empty()) {
            std::size_t cut = s.find(';');
            std::string_view piece = s.substr(0, cut);
            if (!piece.empty()) {
                std::int32_t n = 0;
                if (!CSVReader::ParseInt32(piece, n))
                    Fail(column, "expected whole numbers separated by \";\", found \"" + std::string(piece) + "\"");
                out.push_back(n);
            }
            // The last piece has no separator after it. Without this exit, npos + 1 would wrap to
            // 0, nothing would be removed and the loop would not end.
            if (cut == std::string_view::npos) break;
            s.remove_prefix(cut + 1);
        }
    } else {
        Fail(column, "expected a whole number or a list separated by \";\", found " + Describe(v));
    }
    return out;
}
