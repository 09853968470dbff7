#pragma once
// Texts with numbered placeholders, as the localisation table writes them: "{0}" takes the first
// argument, "{2:00}" the third padded with zeros to two digits. A placeholder without an argument
// stays as written.
#include <initializer_list>
#include <string>
#include <string_view>

class TextFormat {
public:
    static std::string Apply(std::string_view pattern, std::initializer_list<std::string> args);
    // A number as the texts show it: up to seven significant digits, no trailing zeros ("2.5", "3").
    static std::string Number(double value);
};
