#pragma once
// Fills the numbered places of a text pattern, as the localised texts write them: "{0}" takes a
// value as it is, "{2:00}" pads a number with zeros to the width of the zeros.
#include <string>
#include <string_view>
#include <vector>

class TextFormat {
public:
    // A place whose number has no value, or a pattern with an unclosed brace, stays as written.
    static std::string Fill(std::string_view pattern, const std::vector<std::string>& values);
    static std::string Fill(std::string_view pattern, std::initializer_list<long long> numbers);
    // A number as the texts show it: up to seven significant digits, no trailing zeros ("2.5", "3").
    static std::string Number(double value);
};
