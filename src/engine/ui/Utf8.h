#pragma once
// UTF-8 helpers for texts typed or shown by the UI: counting, cutting and repairing by code point.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static bool IsValid(std::string_view s);
    // Replaces every byte that does not start a well-formed sequence with U+FFFD.
    static std::string Sanitize(std::string_view s);
    // Code points of a valid string.
    static std::size_t Length(std::string_view s);
    // The first `count` code points of a valid string.
    static std::string_view Prefix(std::string_view s, std::size_t count);
    // Removes the last code point of a valid string; false when it was empty.
    static bool PopBack(std::string& s);
    // Basic Latin, Latin-1, Greek and Cyrillic letters in capitals; every other character (Hangul included) unchanged.
    static std::string ToUpper(std::string_view s);

    // Decodes the sequence at s[i]; returns its length, 0 when it is not well formed.
    static std::size_t Decode(std::string_view s, std::size_t i, char32_t& out);
    static void Append(std::string& out, char32_t cp);
};

}  // namespace engine
