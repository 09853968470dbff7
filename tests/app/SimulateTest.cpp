#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SimulateCommand.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshProfile(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("sim-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct SimRun {
    int code = 0;
    std::string out, err;
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

SimRun Simulate(std::vector<std::string> args, const fs::path& profile) {
    args.insert(args.begin(), "simulate");
    // The profile's text outlives the loop: a temporary in the list would be gone before the body runs.
    const std::string dir = profile.string();
    for (const std::string& extra : {std::string("--data-dir"), dir, std::string("--assets"), std::string(BRASSHOLD_SOURCE_DIR "/assets")})
        args.push_back(extra);
    const CommandLine cl =
        CommandLine::Parse(args, {"chapter", "deck", "bot", "seed", "runs", "level", "data-dir", "assets"});
    std::ostringstream o, e;
    SimRun run;
    run.code = RunSimulate(cl, o, e);
    run.out = o.str();
    run.err = e.str();
    return run;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), dir).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST(SimulateTest, ARunIsOneJsonLineAndTheSameSeedGivesTheSameLine) {
    const fs::path profile = FreshProfile("repeat");
    const SimRun first = Simulate({"--chapter", "1", "--bot", "idle", "--seed", "4", "--json"}, profile);
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(first.Lines().size(), 1u);
    const nlohmann::json line = nlohmann::json::parse(first.Lines().front());
    const std::vector<std::string> keys = {"chapter", "seed",   "bot",  "result", "lastWave",    "waves",
                                           "battleSeconds", "frames", "gold", "exp", "sp", "tanksBought",
                                           "merges", "maxMonsters", "bossesKilled"};
    std::vector<std::string> order;
    for (auto it = line.begin(); it != line.end(); ++it) order.push_back(it.key());
    std::vector<std::string> sortedKeys = keys, sortedOrder = order;
    std::sort(sortedKeys.begin(), sortedKeys.end());
    std::sort(sortedOrder.begin(), sortedOrder.end());
    EXPECT_EQ(sortedOrder, sortedKeys);
    EXPECT_EQ(line["chapter"], 1);
    EXPECT_EQ(line["seed"], 4);
    EXPECT_EQ(line["bot"], "idle");
    // The idle bot never buys, so the field fills up.
    EXPECT_EQ(line["result"], "lose");
    EXPECT_EQ(line["tanksBought"], 0);
    EXPECT_EQ(line["merges"], 0);
    EXPECT_EQ(line["maxMonsters"], 100);
    EXPECT_LT(line["lastWave"].get<int>(), line["waves"].get<int>());

    const SimRun second = Simulate({"--chapter", "1", "--bot", "idle", "--seed", "4", "--json"}, profile);
    EXPECT_EQ(second.out, first.out);
}

TEST(SimulateTest, SeveralRunsEndWithASummaryAndLeaveTheProfileUntouched) {
    const fs::path profile = FreshProfile("runs");
    // A profile that exists: one earlier run made it (its own sign-in wrote it in a scratch copy,
    // so write something ourselves).
    { std::ofstream(profile / "settings.json") << "{}"; }
    const auto before = Snapshot(profile);
    const SimRun run = Simulate({"--chapter", "1", "--bot", "greedy", "--seed", "2", "--runs", "3", "--json"}, profile);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto lines = run.Lines();
    ASSERT_EQ(lines.size(), 4u);
    int wins = 0;
    double waves = 0;
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json line = nlohmann::json::parse(lines[static_cast<std::size_t>(i)]);
        EXPECT_EQ(line["seed"], 2 + i);
        EXPECT_GT(line["tanksBought"].get<int>(), 2);
        wins += line["result"] == "win" ? 1 : 0;
        waves += line["lastWave"].get<int>();
    }
    const nlohmann::json summary = nlohmann::json::parse(lines.back());
    EXPECT_EQ(summary["runs"], 3);
    EXPECT_EQ(summary["wins"], wins);
    EXPECT_NEAR(summary["winRate"].get<double>(), wins / 3.0, 0.006);
    EXPECT_NEAR(summary["meanLastWave"].get<double>(), waves / 3.0, 0.006);
    EXPECT_EQ(Snapshot(profile), before);
}

TEST(SimulateTest, BadArgumentsAreRefusedWithTheirReason) {
    const fs::path profile = FreshProfile("bad");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "--chapter"},
        {{"--chapter", "0"}, "--chapter"},
        {{"--chapter", "x"}, "--chapter"},
        {{"--chapter", "1", "--bot", "smart"}, "--bot"},
        {{"--chapter", "1", "--seed", "0"}, "--seed"},
        {{"--chapter", "1", "--runs", "-2"}, "--runs"},
        {{"--chapter", "1", "--deck", "5"}, "--deck"},
        {{"--chapter", "1", "--level", "0"}, "--level"},
        {{"--chapter", "1", "--fast"}, "--fast"},
    };
    for (const auto& c : cases) {
        const SimRun run = Simulate(c.args, profile);
        EXPECT_EQ(run.code, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    // A deck that is not full cannot start a battle.
    const SimRun partial = Simulate({"--chapter", "1", "--deck", "3"}, profile);
    EXPECT_EQ(partial.code, 1);
    EXPECT_NE(partial.err.find("deck 3"), std::string::npos) << partial.err;
}

}  // namespace
