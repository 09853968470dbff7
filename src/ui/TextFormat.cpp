#include "ui/TextFormat.h"

#include <cstdio>
#include <vector>

namespace {

// "00" pads an argument that is a whole number; anything else leaves it as it is.
std::string Padded(const std::string& arg, std::string_view spec) {
    if (spec.empty() || spec.find_first_not_of('0') != std::string_view::npos) return arg;
    const bool negative = !arg.empty() && arg[0] == '-';
    const std::string digits = negative ? arg.substr(1) : arg;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return arg;
    const std::string zeros(digits.size() < spec.size() ? spec.size() - digits.size() : 0, '0');
    return (negative ? "-" : "") + zeros + digits;
}

}  // namespace

std::string TextFormat::Apply(std::string_view pattern, std::initializer_list<std::string> args) {
    const std::vector<std::string> list(args);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const std::size_t close = c == '{' ? pattern.find('}', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out.push_back(c);
            continue;
        }
        const std::string_view inside = pattern.substr(i + 1, close - i - 1);
        const std::size_t colon = inside.find(':');
        const std::string_view number = inside.substr(0, colon);
        std::size_t index = 0;
        bool valid = !number.empty() && number.size() < 4;
        for (char d : number) {
            if (d < '0' || d > '9') valid = false;
            index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        if (!valid || index >= list.size()) {
            out.push_back(c);
            continue;
        }
        out += Padded(list[index], colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1));
        i = close;
    }
    return out;
}

std::string TextFormat::Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    std::string text = buffer;
    return text == "-0" ? "0" : text;
}
