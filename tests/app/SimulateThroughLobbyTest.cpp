#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SimulateCommand.h"
#include "ui/Utils.h"

namespace {

namespace fs = std::filesystem;

struct LobbyRun {
    int rc = 0;
    std::string out, err;
};

LobbyRun SimulateThroughLobby(int chapter, const fs::path& profile) {
    const std::vector<std::string> args = {"simulate", "--chapter", std::to_string(chapter), "--bot", "greedy", "--seed", "1",
                                           "--through-lobby", "--json", "--data-dir", profile.string(),
                                           "--assets", BRASSHOLD_SOURCE_DIR "/assets"};
    const CommandLine cl = CommandLine::Parse(args, {"chapter", "bot", "seed", "data-dir", "assets"});
    std::ostringstream out, err;
    CustomUtils::Utils::SetLogSink([](bool, std::string_view) {});
    LobbyRun r;
    r.rc = RunSimulate(cl, out, err);
    CustomUtils::Utils::SetLogSink({});
    r.out = out.str();
    r.err = err.str();
    return r;
}

fs::path FreshLobbyProfile(const std::string& name) {
    const fs::path profile = fs::path(::testing::TempDir()) / name;
    fs::remove_all(profile);
    fs::create_directories(profile);
    return profile;
}

TEST(SimulateThroughLobbyTest, AClearedFirstChapterPaysFuelEndsInTheLobbyAndOpensTheSecond) {
    const fs::path profile = FreshLobbyProfile("sim-through-lobby");
    const LobbyRun first = SimulateThroughLobby(1, profile);
    ASSERT_EQ(first.rc, 0) << first.err;
    const nlohmann::json line = nlohmann::json::parse(first.out);
    ASSERT_EQ(line["result"], "win");
    EXPECT_EQ(line["claimed"], true);
    EXPECT_EQ(line["fuelBefore"].get<int>() - line["fuelAfter"].get<int>(), 5);
    EXPECT_EQ(line["endScene"], "WorldScene");

    // The lobby now lets the second chapter start, and it pays its own fuel.
    const LobbyRun second = SimulateThroughLobby(2, profile);
    ASSERT_EQ(second.rc, 0) << second.err;
    const nlohmann::json next = nlohmann::json::parse(second.out);
    EXPECT_EQ(next["fuelBefore"], line["fuelAfter"]);
    EXPECT_EQ(next["endScene"], "WorldScene");
}

TEST(SimulateThroughLobbyTest, ALockedChapterIsRefusedWithTheLobbysReason) {
    const fs::path profile = FreshLobbyProfile("sim-through-lobby-locked");
    const LobbyRun r = SimulateThroughLobby(2, profile);
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("chapter 2 is locked"), std::string::npos) << r.err;
}

}  // namespace
