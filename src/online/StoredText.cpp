/*
 * Splits stored text into pieces and reads whole numbers from them without throwing on bad input.
 */
#include "online/StoredText.h"

#include <charconv>

// The pieces are views, so the source text must outlive them. The loop runs one step past the end
// to push the last piece; empty text gives one empty piece.
std::vector<std::string_view> StoredText::Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

bool StoredText::ToInt(std::string_view s, int& out) {
    int value = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "12x" stops early and a number too large for int sets ec; both are refused.
    if (s.empty() || ec != std::errc{} || p != s.data() + s.size()) return false;
    out = value;
    return true;
}
