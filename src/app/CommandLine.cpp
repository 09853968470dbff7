/*
 * Splits the words into a command, options and positional words, and leaves judging them to
 * Problem, which each command calls with the options it accepts. Parse itself never fails.
 */
#include "app/CommandLine.h"

#include <algorithm>

std::string CommandLine::Get(const std::string& name, const std::string& fallback) const {
    auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args, const std::vector<std::string>& valued) {
    CommandLine cl;
    cl.valued = valued;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) == 0) {
            std::string name = a.substr(2), value;
            // Both "--seed=5" and "--seed 5" store 5 under seed when seed is a valued option. A
            // valued option at the end of the line gets an empty value, which Problem reports.
            if (auto eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            } else if (std::find(valued.begin(), valued.end(), name) != valued.end() && i + 1 < args.size()) {
                value = args[++i];
            }
            if (!value.empty() && std::find(valued.begin(), valued.end(), name) == valued.end())
                cl.flagValues.push_back(name);
            // A repeated option keeps its last value.
            cl.options[name] = value;
        } else if (cl.command.empty() && cl.options.empty() && cl.positional.empty()) {
            // Only a word ahead of all options can be the command; after an option it becomes
            // positional.
            cl.command = a;
        } else {
            cl.positional.push_back(a);
        }
    }
    return cl;
}

std::string CommandLine::Problem(const std::vector<std::string>& allowed, std::size_t maxWords) const {
    for (const auto& [name, value] : options) {
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) return "unknown option --" + name;
        const bool takesValue = std::find(valued.begin(), valued.end(), name) != valued.end();
        if (takesValue && value.empty()) return "--" + name + " needs a value";
    }
    if (!flagValues.empty()) return "--" + flagValues.front() + " takes no value";
    // The index is in range because size is greater than maxWords.
    if (positional.size() > maxWords) return "unexpected word \"" + positional[maxWords] + "\"";
    return {};
}
