#pragma once
// Table and column names come from callers, so they are checked against one strict pattern:
// a letter, then letters, digits or "_", at most 64 characters.
#include <string_view>

class BackendNames {
public:
    static bool IsIdentifier(std::string_view name);
    // Throws a "400" BackendError naming `what` ("table", "column") when `name` is not an identifier.
    static void Require(std::string_view name, std::string_view what);
    // Columns every row carries; callers cannot write them.
    static bool IsReservedColumn(std::string_view name);
};
