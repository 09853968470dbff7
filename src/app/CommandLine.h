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

    bool Has(const std::string& name) const { return options.count(name) > 0; }
    std::string Get(const std::string& name, const std::string& fallback = "") const;
    // The first option given that is not among `allowed`; empty when there is none.
    std::string FirstUnknown(const std::vector<std::string>& allowed) const;

    // Options that take a value; anything else starting with "--" is a flag.
    static CommandLine Parse(const std::vector<std::string>& args, const std::vector<std::string>& valued);
};
