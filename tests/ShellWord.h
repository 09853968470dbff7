#pragma once
// One word for /bin/sh, whatever it holds: single-quoted, with its own single quotes spelled out.
#include <string>

inline std::string ShellQuoted(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
