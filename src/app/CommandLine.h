#pragma once
// Parsing of the brasshold command line.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::string command;                        // first word when it is a sub-command ("simulate", ...)
    std::map<std::string, std::string> options;  // --name value / --flag ("")
    std::vector<std::string> positional;
    std::vector<std::string> valued;             // the options that take a value
    std::vector<std::string> flagValues;         // flags written with "=value"

    // What is wrong with the line for a command that takes `allowed` options and at most `maxWords`
    // words after it: an unknown option, an empty value, a value given to a flag, a stray word.
    // Empty when nothing is.
    std::string Problem(const std::vector<std::string>& allowed, std::size_t maxWords = 0) const;

    bool Has(const std::string& name) const { return options.count(name) > 0; }
    std::string Get(const std::string& name, const std::string& fallback = "") const;

    // Options that take a value; anything else starting with "--" is a flag.
    static CommandLine Parse(const std::vector<std::string>& args, const std::vector<std::string>& valued);
};
