/*
 * Reads cells of a libpq result and converts them from text. Int and Real build on Text, which
 * turns NULL into an empty string, so a NULL number is refused with a "500" and not read as 0.
 */
#include "server/PgResult.h"

#include <charconv>
#include <cstdlib>

#include <libpq-fe.h>

#include "backend/BackendError.h"

PgResult::~PgResult() {
    if (result_) PQclear(result_);
}

int PgResult::Rows() const {
    return PQntuples(result_);
}

bool PgResult::IsNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}

std::string PgResult::Text(int row, int column) const {
    // NULL and an empty string look the same to the caller; IsNull tells them apart.
    if (IsNull(row, column)) return {};
    return std::string(PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::int64_t PgResult::Int(int row, int column) const {
    std::string text = Text(row, column);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12a" parses as 12 but stops before the "a", so it throws.
    // A value beyond 64 bits sets `ec` and throws too.
    if (ec != std::errc{} || end != text.data() + text.size()) throw BackendError("500", "Database sent a bad number");
    return value;
}

double PgResult::Real(int row, int column) const {
    std::string text = Text(row, column);
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The check for empty text is needed because strtod then stops at the start, which is also the
    // end.
    if (text.empty() || end != text.c_str() + text.size()) throw BackendError("500", "Database sent a bad number");
    return value;
}
