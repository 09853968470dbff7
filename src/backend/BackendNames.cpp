/*
 * Checks table and column names character by character; Require turns a failed check into an
 * exception.
 */
#include "backend/BackendNames.h"

#include <string>

#include "backend/BackendError.h"

namespace {
// Plain ASCII ranges, so the locale cannot widen what counts as a letter.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool BackendNames::IsIdentifier(std::string_view name) {
    // The empty test must come before name[0] is read.
    if (name.empty() || name.size() > 64 || !IsLetter(name[0])) return false;
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
    return true;
}

void BackendNames::Require(std::string_view name, std::string_view what) {
    if (!IsIdentifier(name))
        throw BackendError("400", "Bad " + std::string(what) + " name: letters, digits and underscores only");
}

bool BackendNames::IsReservedColumn(std::string_view name) {
    return name == "inDate" || name == "updatedAt" || name == "owner_inDate";
}
