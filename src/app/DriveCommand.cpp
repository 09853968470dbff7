/*
 * Turns a parsed command line into one scripted run of the game. RunDrive checks the options
 * first, then reads the whole script from a file or standard input, has DriveScript::Parse turn it
 * into steps, and only then builds a DriveRunner, whose result becomes the exit code. A problem
 * found before that point is written to the error stream and returns 2 without booting the game.
 * While the runner lives, the game's log is routed through a sink that lets only errors through.
 */
#include "app/DriveCommand.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DriveRunner.h"
#include "app/DriveScript.h"
#include "backend/BackendFaults.h"
#include "core/UtilsLog.h"

namespace {

constexpr const char* kDriveUsage =
    "usage: brasshold drive --script FILE|- [--data-dir DIR] [--seed S] [--window] [--json] [--assets DIR]\n"
    "                       [--backend-fault OPERATION[:TABLE]:STATUS[:COUNT][,...]] [--developer]\n"
    "  --script FILE  the script to run (- reads it from standard input)\n"
    "  --data-dir D   the player's data folder (default: the user's own, as the game uses)\n"
    "  --seed S       seed of the run's random generator, from 1 (default 1)\n"
    "  --window       play in the window (works with SDL_VIDEODRIVER=offscreen); needed by screenshot\n"
    "  --json         one JSON line per command on standard output\n"
    "  --developer    the options popup carries the developer panel, as the game's --developer\n"
    "  --backend-fault R  the back-end answers the calls rule R names with its failure\n"
    "                 (update:purchase_products:503:1: the next update of that table answers 503);\n"
    "                 operations insert, get, update, delete, ranking-update, rank, rank-list, notices,\n"
    "                 time, login\n"
    "commands, one a line (# starts a comment):\n"
    "  wait N | wait 2.5s                       steps N frames or that much time at 1/60 s a frame\n"
    "  until TARGET [visible|hidden] [timeout 10s]\n"
    "  tap TARGET | drag TARGET TARGET | scroll TARGET DX DY | type TARGET \"text\" | key back\n"
    "  expect TARGET visible|hidden|text \"...\"|interactable|not-interactable\n"
    "  expect-record FIELD ==|!=|<|<=|>|>= VALUE   (base.curGold, inven.selectDeck, shop..., chapters.0.wave)\n"
    "  advance-clock 25h | dump [FILE] | screenshot FILE | bot greedy|idle|off | restart | admin ARGS...\n"
    "  backend-fault OPERATION[:TABLE]:STATUS[:COUNT]   adds a --backend-fault rule from here on\n"
    "a profile without a stored sign-in signs in as a new guest named Player, unless the script's\n"
    "header says \"# sign-in: panel\": then the sign-in panel waits for the script\n"
    "targets: a scene path or its tail (Popup_Shop/.../buyGem, gameStart), text:\"Enter\", at:X,Y\n";

// Returns the exit code as well as printing, so that a check in RunDrive can report and leave in
// one statement.
int DriveUsage(std::ostream& err, const std::string& problem) {
    err << "brasshold drive: " << problem << "\n" << kDriveUsage;
    return 2;
}

// Cuts at each comma and keeps empty pieces: "a,b" gives two rules, while "a," gives "a" and an
// empty one, which is handed to BackendFaults::Parse like the rest.
std::vector<std::string> SplitFaults(const std::string& text) {
    std::vector<std::string> specs;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        specs.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) return specs;
        start = comma + 1;
    }
}

}  // namespace

int RunDrive(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err) {
    static const std::vector<std::string> allowed = {"script", "data-dir", "assets", "seed", "window", "json", "help",
                                                     "backend-fault", "developer"};
    // Comes before the help check, so an unaccepted option next to --help still ends with 2.
    if (const std::string problem = cl.Problem(allowed); !problem.empty()) return DriveUsage(err, problem);
    if (cl.Has("help")) {
        out << kDriveUsage;
        return 0;
    }
    if (!cl.positional.empty()) return DriveUsage(err, "unexpected \"" + cl.positional.front() + "\"");
    const std::string source = cl.Get("script");
    if (source.empty()) return DriveUsage(err, "--script FILE (or - for standard input) is needed");
    // An empty dataDir means the default folder, so an empty value has to be refused here;
    // otherwise the run would play on the user's own data.
    if (cl.Has("data-dir") && cl.Get("data-dir").empty()) return DriveUsage(err, "--data-dir needs a folder");
    DriveOptions options;
    options.dataDir = cl.Get("data-dir");
    options.assetsDir = cl.Get("assets");
    options.window = cl.Has("window");
    options.json = cl.Has("json");
    options.developer = cl.Has("developer");
    if (cl.Has("backend-fault")) {
        // Rules separated by commas: "update:purchase_products:503:1,get:notices:500".
        std::string error;
        for (const std::string& faultText : SplitFaults(cl.Get("backend-fault"))) {
            // Parsed here only to report a bad rule before the game starts. The text itself is
            // passed on, and the DriveRunner constructor parses it again.
            if (!BackendFaults::Parse(faultText, error)) return DriveUsage(err, "--backend-fault: " + error);
            options.backendFaults.push_back(faultText);
        }
    }
    if (cl.Has("seed")) {
        const std::string s = cl.Get("seed");
        // The order matters: digits only, and at most 18 of them, keeps the value below 10^18, so
        // std::stoull can neither throw nor overflow. "0" and "000" both fail the last test.
        if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos || std::stoull(s) == 0)
            return DriveUsage(err, "--seed takes a whole number from 1");
        options.seed = std::stoull(s);
    }

    std::ostringstream text;
    if (source == "-") {
        text << in.rdbuf();
    } else {
        std::ifstream file(source, std::ios::binary);
        if (!file) {
            err << "brasshold drive: cannot read " << source << "\n";
            return 2;
        }
        text << file.rdbuf();
    }
    std::string error;
    // An empty script is valid: it has no steps, so the run boots the game, quits it and returns
    // 0.
    const std::optional<DriveScript> script = DriveScript::Parse(text.str(), error);
    if (!script) {
        err << "brasshold drive: " << (source == "-" ? "script" : source) << ": " << error << "\n";
        return 2;
    }
    // Header names other than sign-in are ignored, and a repeated sign-in line overrides the one
    // before it.
    for (const auto& [name, value] : script->header) {
        if (name != "sign-in") continue;
        if (value != "panel" && value != "guest") {
            err << "brasshold drive: " << source << ": \"# sign-in:\" takes panel or guest\n";
            return 2;
        }
        options.playerSignsIn = value == "panel";
    }
    // Checked over the whole script up front, so that a screenshot on the last line is refused
    // before the first line has played.
    if (!options.window)
        for (const DriveStep& step : script->steps)
            if (step.op == DriveStep::Op::Screenshot) {
                err << "brasshold drive: line " << step.line << ": screenshot needs --window\n";
                return 2;
            }

    // The game's progress lines would bury the script's own; its errors still show.
    struct GameLog {
        // The sink is process-wide and holds a reference to err, so the destructor must clear it.
        // The object is declared before the runner and thus destroyed after it, which keeps the
        // filter in place while the runner shuts the game down.
        explicit GameLog(std::ostream& err) {
            CustomUtils::Utils::SetLogSink([&err](bool isError, std::string_view line) {
                if (isError) err << "game: " << line << "\n";
            });
        }
        ~GameLog() { CustomUtils::Utils::SetLogSink({}); }
    } log(err);
    DriveRunner runner(options, out, err);
    return runner.Run(*script);
}
