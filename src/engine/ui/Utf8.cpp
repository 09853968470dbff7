/*
 * Reads UTF-8 through one strict decoder, Decode: IsValid stops at its first refusal, while
 * Sanitize and ToUpper go through Walk, which hands them whole sequences and stray bytes in order.
 * Length, Prefix and PopBack decode nothing and only tell lead bytes from continuation bytes
 * (10xxxxxx), so their results count characters only for valid text.
 */
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
// Calls `good(codePoint, bytes)` for each well-formed character and `bad(byte)` for each stray byte.
template <typename Good, typename Bad>
void Walk(std::string_view s, Good good, Bad bad) {
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8::Decode(s, i, cp);
        if (n == 0) {
            // Moves on by one byte only, so that decoding resumes right after it: E2 82 41 gives
            // two bad bytes and then a good 'A'.
            bad(s[i++]);
        } else {
            good(cp, s.substr(i, n));
            i += n;
        }
    }
}
}  // namespace

// Needs i < s.size(), since the lead byte is read unchecked; `out` is written only on success.
std::size_t Utf8::Decode(std::string_view s, std::size_t i, char32_t& out) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    std::size_t len;
    char32_t cp;
    char32_t minimum;
    if (b0 < 0x80) {
        out = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        // `minimum` is the smallest value that needs this length: C1 81 would give 0x41, below
        // 0x80, and is refused as overlong.
        len = 2; cp = b0 & 0x1F; minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3; cp = b0 & 0x0F; minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4; cp = b0 & 0x07; minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    out = cp;
    return len;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool Utf8::IsValid(std::string_view s) {
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Decode(s, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf8::Sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // The replacement takes three bytes (EF BF BD) for one bad byte, so the result can outgrow the
    // reserved size.
    Walk(s, [&](char32_t, std::string_view bytes) { out.append(bytes); }, [&](char) { Append(out, 0xFFFD); });
    return out;
}

std::size_t Utf8::Length(std::string_view s) {
    std::size_t count = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string_view Utf8::Prefix(std::string_view s, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts at the lead byte after the last kept character, so that its continuation bytes
            // stay; with `count` at or above the length the whole view returns.
            if (seen == count) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

bool Utf8::PopBack(std::string& s) {
    if (s.empty()) return false;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
    return true;
}

std::string Utf8::ToUpper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // The exceptions have no capital 0x20 below them: 0xF7 is the division sign and 0x03C2 the
    // final sigma.
    const auto upper = [&](char32_t cp, std::string_view) {
        if (cp >= 'a' && cp <= 'z') cp -= 0x20;
        else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) cp -= 0x20;        // Latin-1
        else if (cp >= 0x03B1 && cp <= 0x03C9 && cp != 0x03C2) cp -= 0x20;  // Greek
        else if (cp >= 0x0430 && cp <= 0x044F) cp -= 0x20;                  // Cyrillic
        else if (cp >= 0x0450 && cp <= 0x045F) cp -= 0x50;
        Append(out, cp);
    };
    // Stray bytes pass through as they are, unlike in Sanitize.
    Walk(s, upper, [&](char byte) { out += byte; });
    return out;
}

}  // namespace engine
