/*
 * Plays whole battles to their end through BattleSession and checks what they leave behind. The
 * event map tests share a fixture that empties the profile folder, then compare the finished game
 * with the static best wave and score in SaveData. The chapter test plays one seed twice, with a
 * GreedyBot kept for the whole battle and with a new one for every call, and expects equal
 * outcomes. The log sink is static too, so each test silences it first and hands it back at its
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/BattleSession.h"
#include "battle/GameController.h"
#include "battle/bots/BattleDriver.h"
#include "battle/bots/GreedyBot.h"
#include "battle/bots/IdleBot.h"
#include "player/SaveData.h"
#include "core/ConstValue.h"
#include "ui/Utils.h"

namespace {

namespace fs = std::filesystem;

// A battle on the event map with a fresh local profile, played by the idle bot until it is lost.
struct EventMapBattle : ::testing::Test {
    // The folder name is fixed, so both tests and every later run use the same one; the
    // constructor must wipe it or an old best score would still be there.
    fs::path profile = fs::path(::testing::TempDir()) / "session-event";
    BattleSetup setup;
    EventMapBattle() {
        CustomUtils::Utils::SetLogSink([](bool, std::string_view) {});
        fs::remove_all(profile);
        fs::create_directories(profile);
        setup.chapterIndex = ConstValue::EVENTMAP_INDEX;
        setup.seed = 3;
        setup.dataDir = profile;
        setup.assetsDir = BRASSHOLD_SOURCE_DIR "/assets";
    }
    ~EventMapBattle() override { CustomUtils::Utils::SetLogSink({}); }
};

TEST_F(EventMapBattle, ABetterRunIsSentAsTheEventScoreAndTheResultShowsNoGold) {
    BattleSession session(setup);
    std::string error;
    ASSERT_TRUE(session.Start(std::make_unique<GreedyBot>(), error)) << error;
    // With a stored best of 0, reaching wave 1 is already a better run.
    ASSERT_EQ(SaveData::bestEventWave, 0);
    session.RunToEnd(60 * 60 * 40);
    GameController* game = session.Game();
    ASSERT_TRUE(game->bFinished());
    EXPECT_FALSE(game->result().isSuccess);
    EXPECT_EQ(game->result().totalGainGold, 0);
    // The result reports 0 gold while the game's own counter has grown; that counter is what the
    // last check expects as the stored score.
    ASSERT_GT(game->totalGainGold(), 0);
    const int lastWave = game->recordedLastWave();
    ASSERT_GT(lastWave, 0);
    // The back-end took the score; the held best follows its answer.
    EXPECT_EQ(SaveData::bestEventWave, lastWave);
    EXPECT_EQ(SaveData::bestEventScore, game->totalGainGold());
}

TEST_F(EventMapBattle, AWorseRunLeavesTheStoredBestAlone) {
    BattleSession session(setup);
    std::string error;
    ASSERT_TRUE(session.Start(std::make_unique<IdleBot>(), error)) << error;
    // Set after Start, which on a fresh profile leaves the best wave at 0. The ASSERT_LT below
    // makes sure the run really ended before wave 30, as otherwise a replaced best would be right.
    SaveData::bestEventWave = 30;
    SaveData::bestEventScore = 5;
    session.RunToEnd(60 * 60 * 20);
    ASSERT_TRUE(session.Game()->bFinished());
    ASSERT_LT(session.Game()->recordedLastWave(), 30);
    EXPECT_EQ(SaveData::bestEventWave, 30);
    EXPECT_EQ(SaveData::bestEventScore, 5);
}

}  // namespace

namespace {

// The greedy bot as it was: every frame it is asked, it decides afresh from what it sees.
struct AlwaysDecidingGreedy : BattleBot {
    std::string Name() const override { return "greedy"; }
    // The temporary GreedyBot is gone when the call returns, so nothing it noticed can carry over
    // to the next frame.
    void Act(BattleDriver& driver) override { GreedyBot().Act(driver); }
};

struct Played {
    bool win = false;
    std::int64_t gold = 0;
    int tanks = 0;
    int wave = 0;
    std::uint64_t frames = 0;
    // The comparison covers every field, frames included, so two wins with the same gold still
    // differ if one took a frame longer.
    bool operator==(const Played&) const = default;
};

// With `decisions`, the decisions of a GreedyBot are read before the battle goes.
Played PlayChapterOne(std::unique_ptr<BattleBot> bot, const fs::path& profile, std::uint64_t* decisions = nullptr) {
    fs::remove_all(profile);
    fs::create_directories(profile);
    BattleSetup setup;
    setup.chapterIndex = 0;
    setup.seed = 4;
    setup.dataDir = profile;
    setup.assetsDir = BRASSHOLD_SOURCE_DIR "/assets";
    BattleSession session(setup);
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion can't leave a function that returns a
    // value; hence the null check on game below.
    EXPECT_TRUE(session.Start(std::move(bot), error)) << error;
    session.RunToEnd(60 * 60 * 30);
    GameController* game = session.Game();
    EXPECT_TRUE(game && game->bFinished());
    if (!game) return {};
    // The bot was moved into the session, so its counter has to be read through the driver before
    // the session goes out of scope. For another kind of bot the cast gives null and *decisions
    // keeps its value.
    if (decisions)
        if (auto* greedy = dynamic_cast<GreedyBot*>(session.Driver() ? session.Driver()->bot() : nullptr))
            *decisions = greedy->decisions();
    return {game->result().isSuccess, game->totalGainGold(), game->createRandomTank(), game->recordedLastWave(),
            session.battleFrames()};
}

}  // namespace

TEST(GreedyBotTest, WaitingWhileNothingItSeesChangedMakesTheSameBattle) {
    CustomUtils::Utils::SetLogSink([](bool, std::string_view) {});
    const fs::path profile = fs::path(::testing::TempDir()) / "session-greedy";
    std::uint64_t decisions = 0;
    const Played waiting = PlayChapterOne(std::make_unique<GreedyBot>(), profile, &decisions);
    const Played deciding = PlayChapterOne(std::make_unique<AlwaysDecidingGreedy>(), profile);
    EXPECT_EQ(waiting, deciding);
    // Two battles in which the bots built nothing would be equal as well, so the run must have
    // some substance.
    EXPECT_GT(waiting.tanks, 10);
    // If the counter had never been read it would still be 0 and pass the next check.
    EXPECT_GT(decisions, 0u);
    EXPECT_LT(decisions * 4, waiting.frames) << "it decided in most frames of the battle";
    CustomUtils::Utils::SetLogSink({});
}
