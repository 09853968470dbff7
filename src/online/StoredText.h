#pragma once
// The small pieces the server tables' text forms are read with: a split at one separator and a
// whole-number read that refuses anything but digits (with an optional sign).
#include <string_view>
#include <vector>

class StoredText {
public:
    // Every piece between separators, empty ones included ("a;;b;" gives "a", "", "b", "").
    static std::vector<std::string_view> Split(std::string_view text, char sep);
    // False, and `out` unchanged, unless the whole text is an int.
    static bool ToInt(std::string_view s, int& out);
};
