#pragma once
// The operators' flag commands: the notices the game reads as flags, each value checked against
// its flag's format before it is stored (the same check the game applies when it reads one).
#include <iosfwd>
#include <string>
#include <vector>

class BackendAdmin;

class AdminFlags {
public:
    // `words` are the command's words from "flag" on. A usage problem (an unknown verb or flag, a
    // missing or extra word, a value that does not fit its flag's format), or empty.
    static std::string Problem(const std::vector<std::string>& words);
    // Runs a command that passed Problem(): 0 done, 1 a flag that is not set (get, clear).
    static int Run(BackendAdmin& admin, const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
};
