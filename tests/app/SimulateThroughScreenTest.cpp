#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/SimulateCommand.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "online/LoginController.h"
#include "player/SaveData.h"
#include "ui/Utils.h"

namespace {

namespace fs = std::filesystem;

struct Records {
    std::int64_t gold = 0;
    int level = 0;
    int exp = 0;
    // Experience from level 1, through the level table.
    std::int64_t totalExp = 0;
    int bestWave = -1;
    int bestScore = -1;
};

// What a fresh start of the game reads from the profile's records on disk.
Records ReadBack(const fs::path& profile) {
    // Nothing held from an earlier game in this process may stand in for the records.
    SaveData::baseData.reset();
    SaveData::invenData.reset();
    SaveData::dic_chapterClearedWave.clear();
    GameOptions options;
    options.dataDir = profile;
    options.assetsDir = BRASSHOLD_SOURCE_DIR "/assets";
    options.seed = 1;
    GameApp app(options);
    app.Boot();
    auto loaded = [] {
        return LoginController::instance && LoginController::instance->IsSignedIn() && SaveData::baseData;
    };
    for (int i = 0; i < 1200 && !loaded(); ++i) app.Engine().Step(engine::Engine::kFixedStep);
    Records r;
    EXPECT_TRUE(loaded());
    if (!loaded()) return r;
    r.gold = SaveData::baseData->curGold;
    r.level = SaveData::baseData->userLevel;
    r.exp = SaveData::baseData->userExp;
    r.totalExp = r.exp;
    const DataTable& tables = *TableController::instance->dataTable;
    for (int level = 1; level < r.level; ++level) r.totalExp += tables.dic_LevelData.Find(level)->userExp;
    if (const ChapterData* best = SaveData::dic_chapterClearedWave.Find(0)) {
        r.bestWave = best->waveindex;
        r.bestScore = best->score;
    }
    app.Quit();
    return r;
}

struct QuietLog {
    QuietLog() { CustomUtils::Utils::SetLogSink([](bool, std::string_view) {}); }
    ~QuietLog() { CustomUtils::Utils::SetLogSink({}); }
};

TEST(SimulateThroughScreenTest, ABattlePlayedOnTheScreenEndsWithTheClaimRecordedInTheProfile) {
    QuietLog quiet;
    const fs::path profile = fs::path(::testing::TempDir()) / "sim-through-screen";
    fs::remove_all(profile);
    fs::create_directories(profile);
    const Records before = ReadBack(profile);

    const std::vector<std::string> args = {"simulate", "--chapter", "1", "--bot", "greedy", "--seed", "3",
                                           "--through-screen", "--json", "--data-dir", profile.string(),
                                           "--assets", BRASSHOLD_SOURCE_DIR "/assets"};
    const CommandLine cl = CommandLine::Parse(args, {"chapter", "deck", "bot", "seed", "runs", "level", "data-dir", "assets"});
    std::ostringstream out, err;
    ASSERT_EQ(RunSimulate(cl, out, err), 0) << err.str();
    const nlohmann::json line = nlohmann::json::parse(out.str());
    EXPECT_EQ(line["claimed"], true);
    ASSERT_EQ(line["result"], "win");
    const std::int64_t gold = line["gold"];
    ASSERT_GT(gold, 0);

    const Records after = ReadBack(profile);
    EXPECT_EQ(after.gold, line["goldAfterClaim"].get<std::int64_t>());
    // The battle's gold at least (level-ups on the way may add their own).
    EXPECT_GE(after.gold, before.gold + gold);
    EXPECT_EQ(after.totalExp, before.totalExp + line["exp"].get<std::int64_t>());
    EXPECT_GT(after.level, before.level);
    EXPECT_EQ(before.bestWave, -1);
    EXPECT_EQ(after.bestWave, line["lastWave"].get<int>());
    EXPECT_EQ(after.bestScore, gold);
}

TEST(SimulateThroughScreenTest, TankLevelsOfTheRunAreRefusedSinceTheyWouldBeSaved) {
    const fs::path profile = fs::path(::testing::TempDir()) / "sim-through-level";
    const std::vector<std::string> args = {"simulate", "--chapter", "1", "--level", "5", "--through-screen",
                                           "--data-dir", profile.string()};
    const CommandLine cl = CommandLine::Parse(args, {"chapter", "level", "data-dir"});
    std::ostringstream out, err;
    EXPECT_EQ(RunSimulate(cl, out, err), 2);
    EXPECT_NE(err.str().find("--level"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(profile));
}

}  // namespace
