/*
 * Claims chapter wave rewards through the signed-in login controller and compares three views of
 * the outcome: the answer handed to the caller, the list in SaveData and the text in the back-end
 * table. The fixture signs a game in before each test; Save runs one claim to its answer, Stored
 * reads the rows back and Taken reads the list in memory. Restart quits the game and signs in
 * again, so a test can see what the next session makes of the stored text. Rules put in the shared
 * fault list make chosen back-end calls fail.
 */
#include <gtest/gtest.h>

#include "../shell/GameFixture.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendFaults.h"
#include "backend/BackendService.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "online/LoginController.h"
#include "player/SaveData.h"
#include "ui/PopupController.h"
#include "ui/Popup_Common.h"

namespace {

// The wave rewards a player took, kept in the real embedded back-end of a fresh profile.
struct WaveRewardTest : GameFixture {
    // The fault list is made before the first game and Restart does not replace it, so one list
    // serves each game a test starts.
    void SetUp() override {
        faults = std::make_shared<BackendFaults>();
        Start();
    }
    // A fatal assertion leaves only the function it stands in. After a failed sign-in in SetUp
    // googletest skips the test body, whereas a test that called Restart carries on.
    void Start() {
        StartGame(5);
        ASSERT_TRUE(RunUntil([] { return LoginController::instance && LoginController::instance->IsSignedIn(); }));
    }
    // Quit needs the live app, so it comes before the reset, and the old game is gone before Start
    // builds the next one.
    void Restart() {
        app->Engine().App().Quit();
        app.reset();
        Start();
    }
    LoginController& Login() { return *LoginController::instance; }
    // Saves one reward and steps until it has answered; none when it never did.
    std::optional<bool> Save(int chapter, int wave) {
        // Shared with the callback on the heap: if the wait times out, the routine may still hold
        // the callback after this function has returned, and a captured local would be gone by
        // then.
        auto result = std::make_shared<std::optional<bool>>();
        Login().StartRoutine(Login().CoSaveChapterWaveReward(chapter, wave, [result](bool ok) { *result = ok; }));
        RunUntil([result] { return result->has_value(); }, 120);
        return *result;
    }
    std::vector<std::string> Stored() {
        std::vector<std::string> texts;
        bool done = false;
        app->Backend().GetMyRows("chapter_clear_reward", 100, [&](const BackendResult& r) {
            for (const BackendRow& row : r.Rows()) texts.push_back(row.Text("rewardedlist").value_or("<none>"));
            done = true;
        });
        RunUntil([&] { return done; }, 10);
        return texts;
    }
    // A chapter with no entry gives an empty list, so tests can compare without a null check.
    std::vector<int> Taken(int chapter) {
        const std::vector<int>* waves = SaveData::dic_chapterClearedReward.Find(chapter);
        return waves ? *waves : std::vector<int>{};
    }
    // Only writes get a rule; reads of the table are left alone.
    void RefuseEveryWrite() {
        for (const char* op : {"insert", "update", "delete"}) faults->Add({op, "chapter_clear_reward", "503", -1});
    }
    // The cast gives null both when no popup is open and when the open one is of another type.
    bool ErrorShown() {
        return dynamic_cast<Popup_Common*>(PopupController::instance->CurPopupOpen()) != nullptr;
    }
};

TEST_F(WaveRewardTest, TakenRewardsAreKeptInOneRowAndReadBackAtTheNextSignIn) {
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(SaveData::dic_chapterClearedReward.empty());
    for (auto [chapter, wave] : std::vector<std::pair<int, int>>{{0, 4}, {2, 5}, {2, 10}, {3, 1}})
        EXPECT_EQ(Save(chapter, wave), true) << chapter << "~" << wave;
    // A chapter is written as its number and "~", then its waves, each closed by "_", and a
    // closing ";". The claims (2, 5) and (2, 10) therefore share the entry "2~5_10_;".
    EXPECT_EQ(Stored(), std::vector<std::string>{"0~4_;2~5_10_;3~1_;"});

    Restart();
    EXPECT_EQ(Taken(0), std::vector<int>{4});
    EXPECT_EQ(Taken(2), (std::vector<int>{5, 10}));
    EXPECT_EQ(Taken(3), std::vector<int>{1});
    EXPECT_TRUE(Login().LastFailure().empty());

    // Chapter 2, wave 10 again: refused, and not a single call goes out (any would fail now).
    RefuseEveryWrite();
    EXPECT_EQ(Save(2, 10), false);
    // An empty failure text and no popup tell a refused repeat from a failed write, which also
    // answers false but leaves both behind.
    EXPECT_TRUE(Login().LastFailure().empty()) << Login().LastFailure();
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(Taken(2), (std::vector<int>{5, 10}));
}

TEST_F(WaveRewardTest, ANewWaveIsWrittenInItsChapterWithTheOthersAroundItInOrder) {
    for (auto [chapter, wave] : std::vector<std::pair<int, int>>{{0, 4}, {2, 5}, {2, 10}, {3, 1}}) Save(chapter, wave);
    EXPECT_EQ(Save(2, 15), true);
    // The whole text is compared, so losing chapter 3 behind the insertion, or opening a second
    // entry for chapter 2, would show.
    EXPECT_EQ(Stored(), std::vector<std::string>{"0~4_;2~5_10_15_;3~1_;"});
    EXPECT_EQ(Taken(2), (std::vector<int>{5, 10, 15}));
    // A chapter taken for the first time comes after the others.
    EXPECT_EQ(Save(1, 8), true);
    EXPECT_EQ(Stored(), std::vector<std::string>{"0~4_;2~5_10_15_;3~1_;1~8_;"});
}

TEST_F(WaveRewardTest, TwoClaimsOfOneRewardOnTheirWayAtOnceRecordItOnce) {
    std::vector<bool> results;
    // Save would wait for the first answer, so the routines are started directly, with no stepping
    // between them.
    for (int i = 0; i < 2; ++i)
        Login().StartRoutine(Login().CoSaveChapterWaveReward(1, 8, [&results](bool ok) { results.push_back(ok); }));
    RunUntil([&] { return results.size() == 2; }, 120);
    ASSERT_EQ(results.size(), 2u);
    // Which of the two claims wins is left open; just one may.
    EXPECT_EQ(std::count(results.begin(), results.end(), true), 1);
    EXPECT_EQ(Taken(1), std::vector<int>{8});
    EXPECT_EQ(Stored(), std::vector<std::string>{"1~8_;"});
}

TEST_F(WaveRewardTest, AFailedWriteTakesNothingAndSaysSo) {
    // This claim creates the row, so the next one goes out as an update, the operation the fault
    // names.
    EXPECT_EQ(Save(0, 4), true);
    faults->Add({"update", "chapter_clear_reward", "503", 1});
    EXPECT_EQ(Save(0, 8), false);
    EXPECT_TRUE(ErrorShown());
    EXPECT_NE(Login().LastFailure().find("503"), std::string::npos);
    EXPECT_EQ(Taken(0), std::vector<int>{4});
    EXPECT_EQ(Stored(), std::vector<std::string>{"0~4_;"}) << "the rewards taken before are not lost";
}

TEST_F(WaveRewardTest, ABrokenStoredListSignsInWithWhatCanBeRead) {
    bool done = false;
    BackendParam pa;
    // "junk" names no chapter and is dropped whole, while "2~x_5_" loses only the unreadable x and
    // keeps wave 5.
    pa.Add("rewardedlist", std::string("0~4_;junk;2~x_5_;"));
    app->Backend().Insert("chapter_clear_reward", pa, [&](const BackendResult&) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }, 10));
    Restart();
    EXPECT_TRUE(Login().LastFailure().empty()) << Login().LastFailure();
    EXPECT_EQ(Taken(0), std::vector<int>{4});
    EXPECT_EQ(Taken(2), std::vector<int>{5});
    // The next claim writes a clean list.
    EXPECT_EQ(Save(2, 10), true);
    EXPECT_EQ(Stored(), std::vector<std::string>{"0~4_;2~5_10_;"});
}

TEST_F(WaveRewardTest, AFailedReadStopsTheSignInAtTheErrorAndSavesNothing) {
    Save(0, 4);
    faults->Add({"get", "chapter_clear_reward", "503", 1});
    // Done by hand because Restart goes through Start, which asserts the very sign-in that must
    // not happen here.
    app->Engine().App().Quit();
    app.reset();
    StartGame(5);
    RunUntil([] { return !LoginController::instance->LastFailure().empty(); }, 600);
    EXPECT_FALSE(Login().IsSignedIn());
    EXPECT_NE(Login().LastFailure().find("503"), std::string::npos);
    EXPECT_TRUE(Login().bDontSaveData);
}

}  // namespace
