// brasshold: the game and its command-line tools.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "backend/BackendFaults.h"
#include "app/AdminCommand.h"
#include "app/BattleSession.h"
#include "app/ChapterChoice.h"
#include "app/CheckDataCommand.h"
#include "app/CommandLine.h"
#include "app/ConfigCommand.h"
#include "app/DriveCommand.h"
#include "app/PlatformStandInCommand.h"
#include "app/SimulateCommand.h"
#include "battle/bots/GreedyBot.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/SettingsStore.h"
#include "platform/DesktopClient.h"
#include "platform/RendererChoice.h"
#include "core/ConstValue.h"
#include "app/GameApp.h"

namespace {

constexpr const char* kUsage =
    "usage: brasshold [options]                 play the game\n"
    "       brasshold --headless --frames N     run the game N fixed frames without a window\n"
    "       brasshold check-data [--assets DIR] check every data table\n"
    "       brasshold config [--data-dir DIR]   the settings of config.json and their defaults\n"
    "       brasshold admin ...                 operate the back-end service (local, or --server URL)\n"
    "       brasshold simulate --chapter N ...  headless battles played by a bot (simulate --help)\n"
    "       brasshold drive --script FILE|- ... the game played from a script (drive --help)\n"
    "       brasshold battle --chapter N [--bot greedy] [--seed S]  a battle in the window\n"
    "       brasshold platform-stand-in --port P [--web-port Q]  the Quillbay platform (and web server) stand-in\n"
    "       brasshold --frames N --screenshot F  render N frames in the window, save a PNG and exit\n"
    "options:\n"
    "  --data-dir DIR   user data folder (default $XDG_DATA_HOME/brasshold)\n"
    "  --assets DIR     assets folder (default: next to the executable)\n"
    "  --seed S         seed of the random generator\n"
    "  --developer      the options popup carries the developer panel\n"
    "  --backend-fault OPERATION[:TABLE]:STATUS[:COUNT]  the back-end fails those calls (drive --help)\n"
    "  --server URL     keep the records on a brasshold-server (http://HOST:PORT) instead of this machine\n"
    "  --renderer M     auto (default: software when there is no graphics card), software or accelerated;\n"
    "                   the device setting \"Renderer\" holds the same words\n"
    "  --version        print the version and the renderer a window would use\n"
    "  --help           this text\n";

constexpr const char* kRendererSetting = GameApp::kRendererSetting;

// Handed to CommandLine::Parse before the command is known, so this one list serves the game and
// all its commands. Options that are only tested for presence, such as headless, developer, help
// and version, stay out of it. Which of the names a command accepts is decided later, by the list
// it gives to CheckOptions.
const std::vector<std::string> kValued = {"data-dir", "assets", "frames", "seed", "title", "content", "screenshot",
                                          "chapter", "deck", "bot", "runs", "level", "script", "gold", "gems", "fuel",
                                          "pieces", "tank", "exp", "backend-fault", "renderer", "server", "admin-token-file", "port", "web-port"};

// An empty text from Problem means the options are in order. Otherwise the text is printed behind
// the caller's name, and the callers here turn the false into exit code 2.
bool CheckOptions(const CommandLine& cl, const std::vector<std::string>& allowed, const char* who = "brasshold") {
    std::string problem = cl.Problem(allowed);
    if (problem.empty()) return true;
    std::cerr << who << ": " << problem << " (see --help)\n";
    return false;
}

// Accepts decimal digits only and leaves `out` alone on failure, so a caller's default survives.
// The digit check has to come first: stoull by itself would wrap "-1" to a huge number and read
// "12abc" as 12.
bool ParseCount(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // A row of digits can still be too large: 18446744073709551616 is one past the 64-bit range,
    // and stoull throws for it.
    try {
        out = std::stoull(text);
    } catch (...) {
        return false;
    }
    return true;
}

// --renderer, else the device setting, else auto. False (after a message) for an unknown word.
bool PickRenderer(const CommandLine& cl, const engine::SettingsStore* settings, platform::RendererMode& mode) {
    // Auto is set first so that a run with neither the option nor a stored setting still gets a
    // mode.
    mode = platform::RendererMode::Auto;
    if (cl.Has("renderer")) {
        if (platform::RendererChoice::ParseMode(cl.Get("renderer"), mode)) return true;
        std::cerr << "brasshold: --renderer takes auto, software or accelerated\n";
        return false;
    }
    // Callers without an open settings store pass null, which counts the same as an empty setting.
    const std::string stored = settings ? settings->GetString(kRendererSetting) : "";
    // Unlike a bad --renderer, a bad stored word only warns and the result stays true, so a
    // damaged setting cannot keep the game from starting.
    if (!stored.empty() && !platform::RendererChoice::ParseMode(stored, mode))
        std::cerr << "brasshold: the setting " << kRendererSetting << " holds an unknown renderer; using auto\n";
    return true;
}

// Plays the game, without a window or in one. The whole command line is checked before a GameApp
// exists, except the renderer, which may come from the app's own settings. Returns 2 for a bad
// command line, 1 when the headless run or opening the window fails, and otherwise 0 or the
// client's own result.
int RunGame(const CommandLine& cl) {
    if (!CheckOptions(cl, {"data-dir", "assets", "seed", "headless", "frames", "screenshot", "backend-fault", "renderer",
                           "developer", "server"}))
        return 2;
    GameOptions options;
    options.developer = cl.Has("developer");
    if (cl.Has("backend-fault")) {
        std::string error;
        auto rule = BackendFaults::Parse(cl.Get("backend-fault"), error);
        if (!rule) {
            std::cerr << "brasshold: --backend-fault: " << error << "\n";
            return 2;
        }
        // The fault list is created only when the option is given; without it options.faults keeps
        // its default.
        options.faults = std::make_shared<BackendFaults>();
        options.faults->Add(*rule);
    }
    options.dataDir = cl.Get("data-dir");
    options.serverUrl = cl.Get("server");
    options.assetsDir = cl.Get("assets");
    if (cl.Has("seed") && !ParseCount(cl.Get("seed"), options.seed)) {
        std::cerr << "brasshold: --seed takes a whole number\n";
        return 2;
    }
    std::uint64_t frames = 0;
    if (cl.Has("frames") && !ParseCount(cl.Get("frames"), frames)) {
        std::cerr << "brasshold: --frames takes a whole number\n";
        return 2;
    }
    // Zero frames are refused as well as a missing --frames, because the picture belongs to a run
    // that ends by itself after a known number of frames.
    if (cl.Has("screenshot") && (cl.Get("screenshot").empty() || frames == 0)) {
        std::cerr << "brasshold: --screenshot FILE needs --frames N\n";
        return 2;
    }
    if (cl.Has("headless")) {
        GameApp app(options);
        app.Boot();
        // Without --frames a headless run lasts 600 frames; an explicit --frames 0 is passed on as
        // 0.
        app.RunHeadless(cl.Has("frames") ? frames : 600);
        // A run that could not sign in or load the records has played nothing of the player's.
        const std::string failure = app.Failure();
        // The failure text was copied above, so the message and the exit code do not depend on
        // what Quit does to the app.
        app.Quit();
        if (!failure.empty()) {
            std::cerr << "brasshold: " << failure << "\n";
            return 1;
        }
        return 0;
    }
    options.headless = false;
    // A window that closes itself after N frames is a recording, with nobody to fill in the panel.
    options.playerSignsIn = !cl.Has("frames");
    // Built before the renderer is picked, since the stored choice is read from this app's
    // settings. It is also declared before the client, so the client is destroyed first and never
    // outlives the engine it was opened with.
    GameApp app(options);
    platform::ClientOptions window;
    // Leaving here needs no Quit or Detach, as neither Boot nor Open has run yet.
    if (!PickRenderer(cl, &app.Engine().Settings(), window.window.renderer)) return 2;
    window.frames = frames;
    window.screenshot = cl.Get("screenshot");
    platform::DesktopClient client(window);
    // The window opens first, so the intro's music already plays through the sound device.
    if (!client.Open(app.Engine())) {
        std::cerr << "brasshold: " << client.Error() << "\n";
        return 1;
    }
    app.Boot();
    const int rc = client.Run(app.Engine());
    if (rc != 0) std::cerr << "brasshold: " << client.Error() << "\n";
    // Quit comes while the client is still attached to the engine, and Detach follows. A failed
    // run passes through both as well, so its error is printed before them.
    app.Quit();
    client.Detach();
    return rc;
}

// A battle of one chapter in the window, straight from the command line (the local profile's deck and
// levels, played on a copy of the profile); with a bot it plays itself as a demo.
int RunBattle(const CommandLine& cl) {
    if (!CheckOptions(cl, {"data-dir", "assets", "seed", "chapter", "bot", "frames", "screenshot", "server", "renderer"},
                      "brasshold battle"))
        return 2;
    platform::RendererMode renderer;
    // Only checks the option's word, so that a typing mistake ends the command before a session
    // starts. The mode found here is dropped; the one for the window is picked further down, when
    // the settings can be read too.
    if (cl.Has("renderer") && !PickRenderer(cl, nullptr, renderer)) return 2;
    std::uint64_t chapter = 0, seed = 1, frames = 0;
    // The chapters on offer depend on the assets folder, so --assets is taken into account before
    // --chapter is checked.
    const std::vector<int> chapters = ChapterChoice::Available(
        cl.Has("assets") ? std::filesystem::path(cl.Get("assets")) : engine::Paths::DefaultAssetsDir());
    // The number is capped at 1000 before it is narrowed to int. Without the cap 4294967297 would
    // wrap to 1 and pass as the first chapter; with it the search looks for 1000.
    if (!ParseCount(cl.Get("chapter"), chapter) ||
        std::find(chapters.begin(), chapters.end(), static_cast<int>(std::min<std::uint64_t>(chapter, 1000))) ==
            chapters.end()) {
        std::cerr << "brasshold battle: --chapter takes one of the chapters " << ChapterChoice::Describe(chapters)
                  << "\n";
        return 2;
    }
    // Seed 0 is refused here, and a battle without --seed uses 1, so the same command line starts
    // from the same seed each time.
    if ((cl.Has("seed") && (!ParseCount(cl.Get("seed"), seed) || seed == 0)) ||
        (cl.Has("frames") && !ParseCount(cl.Get("frames"), frames))) {
        std::cerr << "brasshold battle: --seed and --frames take whole numbers (a seed from 1)\n";
        return 2;
    }
    const std::string bot = cl.Get("bot", "none");
    if (bot != "none" && bot != "greedy") {
        std::cerr << "brasshold battle: --bot takes greedy\n";
        return 2;
    }
    if (cl.Has("screenshot") && (cl.Get("screenshot").empty() || frames == 0)) {
        std::cerr << "brasshold battle: --screenshot FILE needs --frames N\n";
        return 2;
    }
    BattleSetup setup;
    // Chapters count from 1 on the command line and from 0 in the setup, so chapter 3 becomes
    // index 2. The event map is the exception: its number already is its index and passes
    // unchanged.
    setup.chapterIndex = chapter == static_cast<std::uint64_t>(ConstValue::EVENTMAP_INDEX) ? ConstValue::EVENTMAP_INDEX
                                                                                           : static_cast<int>(chapter) - 1;
    setup.seed = seed;
    setup.dataDir = cl.Get("data-dir");
    setup.assetsDir = cl.Get("assets");
    setup.serverUrl = cl.Get("server");
    BattleSession session(setup);
    std::string error;
    // Stays null without --bot, and Start then receives no bot. With one, ownership moves into the
    // session.
    std::unique_ptr<BattleBot> player;
    if (bot == "greedy") player = std::make_unique<GreedyBot>();
    if (!session.Start(std::move(player), error)) {
        std::cerr << "brasshold battle: " << error << "\n";
        return 1;
    }
    platform::ClientOptions window;
    // The result can be ignored: a bad --renderer has already ended the command above, and a bad
    // stored setting only warns.
    PickRenderer(cl, &engine::Engine::Current().Settings(), window.window.renderer);
    window.frames = frames;
    window.screenshot = cl.Get("screenshot");
    platform::DesktopClient client(window);
    const int rc = client.Run(engine::Engine::Current());
    if (rc != 0) std::cerr << "brasshold battle: " << client.Error() << "\n";
    client.Detach();
    return rc;
}

}  // namespace

// Parses the arguments once and hands them to one command. Exit code 2 stands for a command line
// that was not understood, 1 for an exception that got out of a command; other codes come from the
// command itself.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl = CommandLine::Parse(args, kValued);
    try {
        // Help is answered here only when no command is named, so "drive --help" goes on to the
        // drive command.
        if (cl.Has("help") && cl.command.empty()) {
            std::cout << kUsage;
            return 0;
        }
        // Tested before the commands, so --version wins over any command on the same line.
        if (cl.Has("version")) {
            std::cout << "brasshold " << BRASSHOLD_VERSION << "\n";
            platform::RendererMode mode;
            if (!PickRenderer(cl, nullptr, mode)) return 2;
            const platform::RendererChoice choice = platform::RendererChoice::Decide(mode);
            std::cout << "renderer: " << (choice.software ? "software" : "accelerated") << " (" << choice.reason
                      << ")\n";
            return 0;
        }
        if (cl.command.empty()) return RunGame(cl);
        if (cl.command == "admin") return RunAdmin(cl, std::cout, std::cerr);
        if (cl.command == "check-data") return RunCheckData(cl, std::cout, std::cerr);
        if (cl.command == "config") return RunConfig(cl, std::cout, std::cerr);
        if (cl.command == "simulate") return RunSimulate(cl, std::cout, std::cerr);
        if (cl.command == "drive") return RunDrive(cl, std::cin, std::cout, std::cerr);
        if (cl.command == "battle") return RunBattle(cl);
        if (cl.command == "platform-stand-in") return RunPlatformStandIn(cl, std::cout, std::cerr);
        std::cerr << "brasshold: unknown command " << cl.command << " (see --help)\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "brasshold: " << e.what() << "\n";
        return 1;
    }
}
