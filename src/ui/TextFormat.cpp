/*
 * Copies a pattern from left to right, replacing each well-formed place by its value and copying
 * everything else unchanged. Inserted values are not scanned again, so braces inside a value stay
 * as text. The integer overload turns its numbers into strings and uses the same scan.
 */
#include "ui/TextFormat.h"

#include <charconv>
#include <cstdio>

std::string TextFormat::Fill(std::string_view pattern, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t open = pattern.find('{', i);
        const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        out.append(pattern.substr(i, open - i));
        const std::string_view place = pattern.substr(open + 1, close - open - 1);
        const std::size_t colon = place.find(':');
        const std::string_view number = place.substr(0, colon);
        std::size_t index = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        // The whole number part must parse: "{}", "{a}" and "{1x}" stay as written, as does "{3}"
        // when there are three values.
        if (ec != std::errc{} || end != number.data() + number.size() || index >= values.size()) {
            out.append(pattern.substr(open, close - open + 1));
        } else {
            std::string value = values[index];
            if (colon != std::string_view::npos) {
                const std::size_t width = place.size() - colon - 1;
                const bool negative = !value.empty() && value[0] == '-';
                const std::size_t digits = value.size() - (negative ? 1 : 0);
                // Zeros go after a minus sign, which does not count towards the width: with
                // "{0:00}" 5 gives "05" and -5 gives "-05".
                if (digits < width) value.insert(negative ? 1 : 0, width - digits, '0');
            }
            out.append(value);
        }
        i = close + 1;
    }
    return out;
}

std::string TextFormat::Fill(std::string_view pattern, std::initializer_list<long long> numbers) {
    std::vector<std::string> values;
    values.reserve(numbers.size());
    for (long long n : numbers) values.push_back(std::to_string(n));
    return Fill(pattern, values);
}

std::string TextFormat::Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    const std::string text = buffer;
    // Negative zero prints as "-0" and loses its sign here.
    return text == "-0" ? "0" : text;
}
