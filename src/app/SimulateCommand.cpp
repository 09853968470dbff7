/*
 * Checks the options, then plays the asked number of bot battles one after the other and prints a
 * line for each. Bad options end with exit code 2 and a run that cannot start, finish or be
 * claimed with 1, while a lost battle still counts as a normal result. Plain runs start from a
 * scratch copy of the profile that is signed in once; runs through the screen or the lobby use the
 * profile itself and go on to claim the result. Each run gets its own session and bot, and its
 * figures are collected before the claim. With several runs, a summary follows at the end.
 */
#include "app/SimulateCommand.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/BattleSession.h"
#include "app/ChapterChoice.h"
#include "app/CommandLine.h"
#include "battle/bots/BattleDriver.h"
#include "battle/GameController.h"
#include "battle/bots/GreedyBot.h"
#include "battle/bots/IdleBot.h"
#include "engine/Paths.h"
#include "player/SaveData.h"
#include "core/ConstValue.h"
#include "ui/Utils.h"

namespace {

constexpr const char* kSimulateUsage =
    "usage: brasshold simulate --chapter N [--deck D] [--bot idle|greedy] [--seed S] [--runs K] [--level L] [--json]\n"
    "                          [--through-screen | --through-lobby] [--server URL]\n"
    "  --chapter N   chapter 1, 2, ... or 999 for the event map\n"
    "  --deck D      deck 0 to 4 (default: the profile's selected deck)\n"
    "  --bot B       idle (never buys) or greedy (default)\n"
    "  --seed S      seed of the first run, from 1 (default 1); run k uses S + k\n"
    "  --runs K      number of battles (default 1)\n"
    "  --level L     every deck tank at level L (default: the profile's levels)\n"
    "  --json        one JSON object per run (and a summary object with K > 1)\n"
    "  --data-dir D  the profile's data folder (read only; the runs play in a scratch copy)\n"
    "  --server URL  with --through-screen: the profile's records on that brasshold-server\n"
    "  --through-screen  the bot plays by pointer presses on the screen only, refuses the continue\n"
    "                offer and ends each run by pressing claim on the result; the runs then play\n"
    "                in the --data-dir profile itself and record into it as a player's game does\n"
    "                (not with --level); the JSON adds \"claimed\" and \"goldAfterClaim\"\n"
    "  --through-lobby  as --through-screen, but each run starts at the intro: it enters the lobby,\n"
    "                pages the world map to the chapter (or opens the event map), presses start,\n"
    "                plays, claims and ends back in the lobby; the JSON adds \"fuelBefore\",\n"
    "                \"fuelAfter\" and \"endScene\". A start the lobby refuses ends with exit 1\n"
    "  --assets DIR  assets folder\n";

// One battle is at most this long: every wave, rest and bonus wave of the longest chapter fits.
constexpr std::uint64_t kMaxBattleFrames = 60ULL * 60 * 60;
// From the recorded result to the lobby: the save, the experience bar with its level-ups, the claim
// and the scene load, with room to spare.
constexpr std::uint64_t kMaxClaimFrames = 60ULL * 120;

// Accepts digits only, so a sign, a space or an empty text is refused. At most 18 digits fit a
// long long, which keeps std::stoll from throwing. `out` is written even when the number is out of
// range, so it may be used only after a true return.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18) return false;
    out = std::stoll(text);
    return out >= min && out <= max;
}

struct RunResult {
    bool win = false;
    int lastWave = 0;
};

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

int RunSimulate(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    static const std::vector<std::string> allowed = {"chapter", "deck", "bot", "seed", "runs", "level", "json", "data-dir",
                                                     "assets", "through-screen", "through-lobby", "help", "server"};
    if (std::string problem = cl.Problem(allowed); !problem.empty()) {
        err << "brasshold simulate: " << problem << "\n" << kSimulateUsage;
        return 2;
    }
    // Asked before --chapter is required, so --help works on its own.
    if (cl.Has("help")) {
        out << kSimulateUsage;
        return 0;
    }
    // The starting values of deck and level lie outside what the options accept (deck from 0,
    // level from 1), so -1 and 0 mean that the option was not given.
    long long chapter = 0, deck = -1, seed = 1, runs = 1, level = 0;
    if (!cl.Has("chapter") || !ParseNumber(cl.Get("chapter"), 1, ConstValue::EVENTMAP_INDEX, chapter)) {
        err << "brasshold simulate: --chapter takes a chapter number from 1 (999 is the event map)\n" << kSimulateUsage;
        return 2;
    }
    const std::filesystem::path assets = cl.Has("assets") ? std::filesystem::path(cl.Get("assets"))
                                                          : engine::Paths::DefaultAssetsDir();
    const std::vector<int> chapters = ChapterChoice::Available(assets);
    // The range check above lets through any number up to the event map's; this one compares it
    // with the chapters that exist in the assets folder.
    if (std::find(chapters.begin(), chapters.end(), chapter) == chapters.end()) {
        err << "brasshold simulate: there is no chapter " << chapter << "; the chapters are "
            << ChapterChoice::Describe(chapters) << "\n" << kSimulateUsage;
        return 2;
    }
    if (cl.Has("deck") && !ParseNumber(cl.Get("deck"), 0, ConstValue::INVEN_DECK_MAX - 1, deck)) {
        err << "brasshold simulate: --deck takes a deck from 0 to " << ConstValue::INVEN_DECK_MAX - 1 << "\n";
        return 2;
    }
    // The upper bound leaves ample room for seed + k, with k at most 99999, in a long long.
    if (cl.Has("seed") && !ParseNumber(cl.Get("seed"), 1, 1'000'000'000'000LL, seed)) {
        err << "brasshold simulate: --seed takes a whole number from 1\n";
        return 2;
    }
    if (cl.Has("runs") && !ParseNumber(cl.Get("runs"), 1, 100000, runs)) {
        err << "brasshold simulate: --runs takes a whole number from 1\n";
        return 2;
    }
    if (cl.Has("level") && !ParseNumber(cl.Get("level"), 1, 1000, level)) {
        err << "brasshold simulate: --level takes a tank level from 1\n";
        return 2;
    }
    const std::string botName = cl.Has("bot") ? cl.Get("bot") : "greedy";
    if (botName != "idle" && botName != "greedy") {
        err << "brasshold simulate: --bot is idle or greedy\n";
        return 2;
    }
    const bool json = cl.Has("json");
    const bool throughLobby = cl.Has("through-lobby");
    // --through-lobby implies --through-screen, so the checks and the claim step below need to
    // test only throughScreen.
    const bool throughScreen = cl.Has("through-screen") || throughLobby;
    if (throughScreen && level > 0) {
        err << "brasshold simulate: --level cannot go with --through-screen (the changed levels would be saved in the "
               "profile)\n";
        return 2;
    }
    if (cl.Has("server") && !throughScreen) {
        err << "brasshold simulate: --server goes with --through-screen (other runs play on a scratch copy, which "
               "a server account cannot have)\n";
        return 2;
    }
    // Chapters are typed from 1 but indexed from 0: --chapter 3 gives index 2. The event map keeps
    // its number as its index.
    const int chapterIndex = chapter == ConstValue::EVENTMAP_INDEX ? ConstValue::EVENTMAP_INDEX : static_cast<int>(chapter - 1);

    // The game's progress lines would bury the results; a failure is reported by the run itself.
    struct QuietLog {
        QuietLog() { CustomUtils::Utils::SetLogSink([](bool, std::string_view) {}); }
        // Runs on every return path. `quiet` is declared before `base` and the sessions, so it
        // goes last and their teardown is still silent.
        ~QuietLog() { CustomUtils::Utils::SetLogSink({}); }
    } quiet;

    // The runs copy one signed-in copy of the profile rather than the profile: its account exists
    // and its password has been checked once in this process, so no run pays the slow hash again.
    struct SignedInCopy {
        // Stays empty for runs through the screen; the loop below reads that as a sign to use the
        // --data-dir profile itself.
        std::filesystem::path dir;
        ~SignedInCopy() {
            std::error_code ec;
            // The error_code overload does not throw on a file system error, so a folder that
            // cannot be removed changes neither the output nor the exit code.
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } base;
    if (!throughScreen) {
        BattleSetup profile;
        profile.seed = static_cast<std::uint64_t>(seed);
        profile.dataDir = cl.Get("data-dir");
        profile.assetsDir = cl.Get("assets");
        BattleSession signIn(profile);
        std::string error;
        if (!signIn.SignIn(error)) {
            err << "brasshold simulate: " << error << "\n";
            return 1;
        }
        // signIn ends with this block, but its folder is needed by every run. From here on `base`
        // owns the folder and deletes it when the command returns.
        base.dir = signIn.KeepScratch();
    }

    std::vector<RunResult> results;
    // Any failure inside the loop returns at once: lines of earlier runs are already printed,
    // later runs are not played and no summary follows.
    for (long long k = 0; k < runs; ++k) {
        BattleSetup setup;
        setup.chapterIndex = chapterIndex;
        setup.deck = static_cast<int>(deck);
        setup.level = static_cast<int>(level);
        // With --seed 5 --runs 3 the battles use seeds 5, 6 and 7, so any one of them can be
        // repeated alone by giving its seed.
        setup.seed = static_cast<std::uint64_t>(seed + k);
        setup.dataDir = base.dir.empty() ? std::filesystem::path(cl.Get("data-dir")) : base.dir;
        setup.assetsDir = cl.Get("assets");
        setup.throughScreen = throughScreen;
        setup.throughLobby = throughLobby;
        setup.serverUrl = cl.Get("server");
        // A fresh session and bot for each run, both gone before the next one starts.
        BattleSession session(setup);
        std::unique_ptr<BattleBot> bot;
        if (botName == "idle")
            bot = std::make_unique<IdleBot>();
        else
            bot = std::make_unique<GreedyBot>();
        std::string error;
        if (!session.Start(std::move(bot), error)) {
            err << "brasshold simulate: " << error << "\n";
            return 1;
        }
        session.RunToEnd(kMaxBattleFrames);
        GameController* game = session.Game();
        BattleDriver* driver = session.Driver();
        // The frame limit, 216000, can run out first, so the battle's own finished flag decides.
        // Without this check the result read below could be that of a battle still going on.
        if (!game || !game->bFinished()) {
            err << "brasshold simulate: the battle of seed " << setup.seed << " did not end within " << kMaxBattleFrames
                << " frames\n";
            return 1;
        }
        // A reference into the controller, as `game` and `driver` are pointers into the battle:
        // none of them may be used after RunToClaim.
        const GameController::BattleResult& result = game->result();
        RunResult run{result.isSuccess, game->recordedLastWave()};
        results.push_back(run);
        // Read now: the claim leaves the battle scene and its controllers behind.
        nlohmann::ordered_json line;
        line["chapter"] = chapter;
        line["seed"] = setup.seed;
        line["bot"] = botName;
        line["result"] = run.win ? "win" : "lose";
        line["lastWave"] = run.lastWave;
        line["waves"] = result.maxWave;
        line["battleSeconds"] = Round2(session.battleSeconds());
        line["frames"] = session.battleFrames();
        line["gold"] = game->totalGainGold();
        line["exp"] = game->totalGainExp();
        line["sp"] = game->spPoint();
        line["tanksBought"] = game->createRandomTank();
        // The driver may be null; its counters are then reported as 0.
        line["merges"] = driver ? driver->merges() : 0;
        line["maxMonsters"] = driver ? driver->maxMonsters() : 0;
        line["bossesKilled"] = driver ? driver->bossesKilled() : 0;
        // Both forms are built for every run, because the text also reads `game` and `driver` and
        // so has to be ready before the claim. --json only chooses which one is printed. The
        // stream is local, so its number format does not carry over to `out`.
        std::ostringstream text;
        text << "chapter " << chapter << " seed " << setup.seed << " " << botName << ": " << (run.win ? "win" : "lose")
             << ", last wave " << run.lastWave << "/" << result.maxWave << ", " << std::fixed << std::setprecision(2)
             << session.battleSeconds() << " s, " << session.battleFrames() << " frames, gold " << game->totalGainGold()
             << ", tanks " << game->createRandomTank() << ", merges " << (driver ? driver->merges() : 0);
        bool claimFailed = false;
        if (throughScreen) {
            // Moves the session on from the finished battle, for at most 7200 frames.
            const bool claimed = session.RunToClaim(kMaxClaimFrames);
            // The gold the profile holds at this point, unlike "gold" above, which is what the
            // battle gained. It is read even when the claim failed, and is 0 when no base data is
            // loaded.
            const std::int64_t goldAfter = SaveData::baseData ? SaveData::baseData->curGold : 0;
            line["claimed"] = claimed;
            line["goldAfterClaim"] = goldAfter;
            text << ", " << (claimed ? "claimed" : "not claimed") << ", gold after claim " << goldAfter;
            claimFailed = !claimed;
        }
        if (throughLobby) {
            // Read after the claim step, so the fuel and the scene name show where the whole trip
            // ended, while fuelBefore() comes from the session.
            const int fuelAfter = SaveData::baseData ? SaveData::baseData->curFuel : 0;
            line["fuelBefore"] = session.fuelBefore();
            line["fuelAfter"] = fuelAfter;
            line["endScene"] = session.ActiveSceneName();
            text << ", fuel " << session.fuelBefore() << " -> " << fuelAfter << ", ends in " << session.ActiveSceneName();
        }
        if (json)
            out << line.dump() << "\n";
        else
            out << text.str() << "\n";
        // Tested only after the line is printed, so the output still shows the run with "claimed"
        // as false before the command ends with 1.
        if (claimFailed) {
            err << "brasshold simulate: the result of seed " << setup.seed << " was not claimed within " << kMaxClaimFrames
                << " frames\n";
            return 1;
        }
    }
    // Every run that got this far added one entry to `results`, so the divisions below cannot be
    // by zero.
    if (runs > 1) {
        int wins = 0;
        double waves = 0;
        for (const RunResult& r : results) {
            wins += r.win ? 1 : 0;
            waves += r.lastWave;
        }
        // For example, 2 wins in 3 runs give 0.666..., shown as 0.67 in both forms; last waves of
        // 10, 12 and 15 give a mean of 12.33.
        const double rate = static_cast<double>(wins) / static_cast<double>(results.size());
        const double meanWave = waves / static_cast<double>(results.size());
        if (json) {
            nlohmann::ordered_json summary;
            summary["runs"] = results.size();
            summary["wins"] = wins;
            summary["winRate"] = Round2(rate);
            summary["meanLastWave"] = Round2(meanWave);
            out << summary.dump() << "\n";
        } else {
            out << "win rate " << std::fixed << std::setprecision(2) << rate << " (" << wins << "/" << results.size()
                << "), mean last wave " << meanWave << "\n";
        }
    }
    return 0;
}
