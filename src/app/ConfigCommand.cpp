/*
 * Loads the configuration file from the data folder and lists each setting with its value, source
 * and meaning. Problems found go to err after the full list and turn the exit code into 1; a wrong
 * command line gives 2.
 */
#include "app/ConfigCommand.h"

#include <ostream>

#include "app/CommandLine.h"
#include "core/GameConfig.h"
#include "engine/Paths.h"

int RunConfig(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (std::string problem = cl.Problem({"data-dir"}, 0); !problem.empty()) {
        err << "brasshold config: " << problem << " (usage: brasshold config [--data-dir D])\n";
        return 2;
    }
    const std::filesystem::path folder =
        cl.Has("data-dir") ? std::filesystem::path(cl.Get("data-dir")) : engine::Paths::DefaultDataDir();
    const std::filesystem::path file = folder / GameConfig::FileName();
    // Must run before the loop, which reads the values back from GameConfig.
    GameConfig::Load(file);
    out << "# " << file.string() << "\n";
    for (const GameConfig::Entry& entry : GameConfig::Entries()) {
        const std::string value = GameConfig::Get(entry.key);
        out << entry.key << " = ";
        // A secret's value is never printed, so the output shows only whether there is one.
        if (entry.secret)
            out << (value.empty() ? "(not set)" : "(set)");
        else
            out << '"' << value << '"';
        out << "  [" << GameConfig::Source(entry.key) << "] " << entry.meaning << "\n";
    }
    for (const std::string& problem : GameConfig::Problems()) err << "brasshold config: " << problem << "\n";
    return GameConfig::Problems().empty() ? 0 : 1;
}
