/*
 * Runs sign-in and saving in a headless game over its real back-end, then compares the stored rows
 * with the records in SaveData. A usual test signs in through the fixture, changes a record, runs
 * a routine for a number of frames and reads the rows back. Back-end answers arrive through
 * callbacks while frames run, so checks come after stepping. Some tests drop the app and start it
 * again on the same data to see what was really kept. The last two tests cover the score formats
 * and the ranking order without a game.
 */
#include <gtest/gtest.h>

#include "../shell/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "backend/BackendService.h"
#include "backend/GameRowStore.h"
#include "online/BestScoreText.h"
#include "online/LoginController.h"
#include "player/SaveData.h"
#include "core/ConstValue.h"
#include "ui/PopupController.h"
#include "ui/Popup_Common.h"
#include "ui/Utils.h"

namespace {

struct LoginControllerTest : GameFixture {
    void SetUp() override { Start(); }
    // Kept apart from SetUp so that a test can boot again after app.reset().
    void Start() {
        StartGame(5);
        // The pointer is tested first because the controller may not exist during the first
        // frames.
        ASSERT_TRUE(RunUntil([] { return LoginController::instance && LoginController::instance->IsSignedIn(); }));
    }
    LoginController& Login() { return *LoginController::instance; }
    // Starts the routine on the login controller and steps a fixed number of frames. Nothing here
    // tells whether the routine finished, so a longer one needs a larger count.
    void Run(engine::Routine routine, int frames = 60) {
        Login().StartRoutine(std::move(routine));
        app->RunHeadless(frames);
    }
    // The player's rows of a table, read straight from the back-end.
    std::vector<BackendRow> Rows(const std::string& table) {
        std::vector<BackendRow> rows;
        bool done = false;
        // At most 100 rows are asked for. Tests that compare row counts before and after a save
        // rely on the table staying below that.
        app->Backend().GetMyRows(table, 100, [&](const BackendResult& r) {
            rows = r.Rows();
            done = true;
        });
        for (int i = 0; i < 10 && !done; ++i) app->RunHeadless(1);
        return rows;
    }
    // Null both when no popup is open and when the open one is of another type.
    Popup_Common* TopDialog() { return dynamic_cast<Popup_Common*>(PopupController::instance->CurPopupOpen()); }
};

TEST_F(LoginControllerTest, RecordsSurviveARestartOfTheGame) {
    ASSERT_TRUE(SaveData::baseData->SetGold(-2345));
    ASSERT_TRUE(SaveData::baseData->SetGem(-120));
    // Read back after spending, so the test does not depend on what a new player starts with.
    const std::int64_t gold = SaveData::baseData->curGold;
    const int gems = SaveData::baseData->curGem;
    Run(SaveData::Save_AllData());
    EXPECT_FALSE(SaveData::baseData->bBasedataChanged);
    app->Engine().App().Quit();
    app.reset();  // the process ends

    Start();
    EXPECT_EQ(SaveData::baseData->curGold, gold);
    EXPECT_EQ(SaveData::baseData->curGem, gems);
    EXPECT_TRUE(std::filesystem::exists(dir / "backend.sqlite3"));
}

TEST_F(LoginControllerTest, AFailedSaveOfTheThreeRecordsKeepsNoneOfThem) {
    ASSERT_TRUE(SaveData::baseData->SetGold(-2345));
    SaveData::invenData->GainTankPiece(2, 8);
    // The code alone fills the whole row limit, so the row that carries it goes over and the
    // back-end refuses it.
    SaveData::shopData->Package2_BuyCode = std::string(GameRowStore::kMaxRowBytes, 'x');  // refused last
    // The field above is written directly, so the changed flag is raised by hand to make sure the
    // save includes the shop record and meets the refusal.
    SaveData::shopData->bShopdataChanged = true;
    const std::size_t base = Rows("basedata").size(), inven = Rows("invendata").size();
    Run(SaveData::Save_AllData());
    EXPECT_EQ(Rows("basedata").size(), base) << "the claimed gold is not kept without the claimed pieces";
    EXPECT_EQ(Rows("invendata").size(), inven);
    // The flags stay up because nothing was stored; the changes still count as unsaved.
    EXPECT_TRUE(SaveData::baseData->bBasedataChanged);
    EXPECT_TRUE(SaveData::invenData->bInvendataChanged);
    ASSERT_NE(TopDialog(), nullptr);
    EXPECT_NE(TopDialog()->text_contents->GetText().find("413"), std::string::npos);  // a row above 1 MiB
    EXPECT_TRUE(Login().bDontSaveData) << "the quit that follows saves nothing either";
}

TEST_F(LoginControllerTest, AnUnchangedRecordIsNotSentAndTheChangedOneOnly) {
    const std::size_t base = Rows("basedata").size(), shop = Rows("shopdata").size();
    // Nothing has changed since sign-in, so this save must add no row and still leave the blocking
    // object inactive.
    Run(SaveData::Save_AllData());
    EXPECT_EQ(Rows("basedata").size(), base);
    EXPECT_FALSE(Login().backendBlock->ActiveSelf());
    ASSERT_TRUE(SaveData::baseData->SetGold(-1));
    // Forced down so that the shop record counts as unchanged, whatever set it before.
    SaveData::shopData->bShopdataChanged = false;
    Run(SaveData::Save_AllData());
    // A save adds a row instead of overwriting the last one, so one saved change shows as a count
    // one higher.
    EXPECT_EQ(Rows("basedata").size(), base + 1);
    EXPECT_EQ(Rows("shopdata").size(), shop);
    EXPECT_FALSE(Login().backendBlock->ActiveSelf());
}

TEST_F(LoginControllerTest, ChapterBestWithoutARowIsInsertedThenUpdatedInPlace) {
    ASSERT_TRUE(Rows("chapterClearedWave").empty());
    Run(Login().ReqUpdateChapterBestScore(0, 12, 3400));
    auto rows = Rows("chapterClearedWave");
    ASSERT_EQ(rows.size(), 1u);
    // The stored text is chapter, wave and score joined by underscores, with a semicolon after
    // each chapter. The second call below extends this same row, so the count stays at one.
    EXPECT_EQ(rows[0].Text("wave").value_or(""), "0_12_3400;");
    Run(Login().ReqUpdateChapterBestScore(1, 20, 9000));
    rows = Rows("chapterClearedWave");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text("wave").value_or(""), "0_12_3400;1_20_9000;");
    EXPECT_FALSE(Login().block->ActiveSelf());

    // Emptied so that the values checked next must come from the stored row and not from memory.
    SaveData::dic_chapterClearedWave.clear();
    Run(Login().GetChapterBestWave());
    ASSERT_TRUE(SaveData::dic_chapterClearedWave.Contains(1));
    EXPECT_EQ(SaveData::dic_chapterClearedWave[1].waveindex, 20);
}

TEST_F(LoginControllerTest, EventBestReplacesTheRowAndFeedsTheRanking) {
    // Wave and score travel as one number, wave times 100,000,000 plus score: 15 and 23456 give
    // 1500023456. Wave 16 with score 10 gives 1600000010, which is larger, so the wave outweighs
    // the score.
    Run(Login().ReqUpdateEventBestScore(BestScoreText::PackEventScore(15, 23456)));
    EXPECT_EQ(SaveData::bestEventWave, 15);
    EXPECT_EQ(SaveData::bestEventScore, 23456);
    Run(Login().ReqUpdateEventBestScore(BestScoreText::PackEventScore(16, 10)));
    auto rows = Rows("bestscore");
    ASSERT_EQ(rows.size(), 1u);  // delete, then insert
    EXPECT_EQ(rows[0].Number("wavescore").value_or(0), 1600000010.0);

    // Zeroed so that the 16 expected below has to be read from the back-end.
    SaveData::bestEventWave = 0;
    Run(Login().GetTopScore());
    EXPECT_EQ(SaveData::bestEventWave, 16);
    EXPECT_EQ(SaveData::bestEventScore, 10);

    std::vector<UserRankInfo> list;
    // Optional, because a player may have no line of their own in the ranking.
    std::optional<UserRankInfo> own;
    Login().UpdateRanking([&](const std::vector<UserRankInfo>& l, const std::optional<UserRankInfo>& o) {
        list = l;
        own = o;
    });
    app->RunHeadless(10);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].n_wave(), 16);
    EXPECT_EQ(list[0].n_score(), 10);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->n_rank(), 1);
}

TEST_F(LoginControllerTest, ErrorDialogTextsByStatus) {
    struct Case {
        const char* message;
        const char* status;
        bool loginWarning;
    } cases[] = {{"Unauthorized", "401", true}, {"ServerError", "500", false}};
    for (const Case& c : cases) {
        // The failure is recorded first and shown second. Showing it also empties error_state, so
        // the next case starts without this one's text.
        Login().PacketFail(c.message, c.status);
        Login().ShowErrorPopup(true);
        Popup_Common* dialog = TopDialog();
        ASSERT_NE(dialog, nullptr);
        if (c.loginWarning) {
            // A 401 gets its own title in place of the general one; the other status shows the
            // message and the code joined by a colon.
            EXPECT_NE(dialog->text_title->GetText(), "Error");
            EXPECT_FALSE(dialog->text_contents->GetText().empty());
        } else {
            EXPECT_EQ(dialog->text_title->GetText(), "Error");
            EXPECT_EQ(dialog->text_contents->GetText(), "ServerError : 500");
        }
        EXPECT_TRUE(Login().error_state.empty());
        // Closed before the next case, so that TopDialog() then finds the new dialog and not this
        // one.
        dialog->ClosePopup(false, {}, false);
        app->RunHeadless(3);
    }
    EXPECT_FALSE(app->Engine().App().QuitRequested());  // asked not to quit
}

TEST_F(LoginControllerTest, ACutNewestRowGivesWayToTheOlderOneAndTheNextSaveKeepsIt) {
    ASSERT_TRUE(SaveData::baseData->SetGold(-2345));
    SaveData::baseData->AddUserExp(150);
    Run(SaveData::Save_AllData());
    const std::int64_t gold = SaveData::baseData->curGold;
    const int level = SaveData::baseData->userLevel;
    // A new player starts at level 1, so without a level gained here a record that had been reset
    // would look the same as one that was restored.
    ASSERT_GT(level, 1);
    const std::string text = Rows("basedata")[0].Text("data").value_or("");
    bool done = false;
    // Put in through the back-end directly, past the save code. With the last nine characters gone
    // the JSON no longer closes, and this becomes the newest row.
    app->Backend().Insert("basedata", BackendParam().Add("data", text.substr(0, text.size() - 9)),
                          [&](const BackendResult&) { done = true; });
    app->RunHeadless(3);
    ASSERT_TRUE(done);

    // The first start must pass over the cut row and take the older one; the save after it puts a
    // readable row on top. The second start then shows that the values hold from there on.
    for (int start = 0; start < 2; ++start) {
        app.reset();
        Start();
        EXPECT_EQ(SaveData::baseData->curGold, gold) << start;
        EXPECT_EQ(SaveData::baseData->userLevel, level) << start;
        Run(SaveData::Save_AllData());
    }
    std::vector<BackendRow> rows = Rows("basedata");
    // Rows come newest first. The last argument turns parse exceptions off, so a broken text gives
    // a discarded value instead of throwing.
    auto newest = nlohmann::json::parse(rows[0].Text("data").value_or(""), nullptr, false);
    EXPECT_EQ(newest.value("curGold", std::int64_t{0}), gold) << "the readable values are on top";
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const BackendRow& r) {
        return r.Text("data") == text.substr(0, text.size() - 9);
    })) << "the cut row stays for support";
}

TEST_F(LoginControllerTest, WithoutAReadableRowSignInStopsAtTheErrorAndNothingIsSaved) {
    ASSERT_TRUE(SaveData::baseData->SetGold(-2345));
    Run(SaveData::Save_AllData());
    std::vector<BackendRow> before = Rows("basedata");
    bool done = false;
    // This text is valid JSON, but curGold is a word where a number belongs. The older row is
    // broken in the other way, as text that does not parse at all.
    app->Backend().Insert("basedata", BackendParam().Add("data", "{\"version\": 2, \"curGold\": \"lots\"}"),
                          [&](const BackendResult&) { done = true; });
    app->RunHeadless(3);
    ASSERT_TRUE(done);
    // Damage the older row as well: with no readable row the game must stop, not start over.
    app->Backend().UpdateMyRow("basedata", before[0].Text("inDate").value_or(""), BackendParam().Add("data", "{"),
                               [&](const BackendResult&) {});
    app->RunHeadless(3);
    app.reset();

    // Start() would fail here, since it asserts that sign-in completes, and this test expects that
    // it does not.
    StartGame(5);
    ASSERT_TRUE(RunUntil([&] { return TopDialog() != nullptr; }));
    app->RunHeadless(30);
    EXPECT_FALSE(Login().IsSignedIn());
    EXPECT_EQ(TopDialog()->text_title->GetText(), "Error");
    EXPECT_NE(TopDialog()->text_contents->GetText().find("basedata"), std::string::npos);
    EXPECT_NE(Login().LastFailure().find("none of the 2 newest stored records reads back"), std::string::npos);
    const std::size_t rows = Rows("basedata").size();
    app->Quit();  // a window closed without confirming must not save the new-player records
    EXPECT_EQ(Rows("basedata").size(), rows);
    EXPECT_EQ(Rows("basedata")[0].Text("data").value_or(""), "{\"version\": 2, \"curGold\": \"lots\"}");
}

TEST_F(LoginControllerTest, StartingABattlePaysFuelAndSavesOrRefusesWithAMessage) {
    const int fuel = SaveData::baseData->curFuel;
    const std::size_t saved = Rows("basedata").size();
    bool started = false;
    // The first callback hears about a refusal, the second runs once the fuel is paid. Only the
    // second is needed while there is enough fuel.
    CustomUtils::Utils::MoveToGame({}, [&] { started = true; });
    app->RunHeadless(10);
    EXPECT_TRUE(started);
    EXPECT_EQ(SaveData::baseData->curFuel, fuel - ConstValue::FUEL_VALUE_PER_STAGE);
    // The payment is stored as the battle starts, which shows as one more row.
    EXPECT_EQ(Rows("basedata").size(), saved + 1);

    // SetFuel takes a change, not a total: with 40 in the tank this passes -37 and leaves 3, too
    // little for a stage.
    ASSERT_TRUE(SaveData::baseData->SetFuel(-(SaveData::baseData->curFuel - 3), false));
    std::optional<bool> lack;
    started = false;
    CustomUtils::Utils::MoveToGame([&](bool paid) { lack = paid; }, [&] { started = true; });
    app->RunHeadless(30);
    EXPECT_EQ(PopupController::instance->CurPopupOpen()->GetPopupType(), E_POPUP::Warning);
    EXPECT_FALSE(lack.has_value());  // the message shows for a second first
    app->RunHeadless(90);
    EXPECT_EQ(lack, std::optional<bool>(false));
    EXPECT_FALSE(started);
    EXPECT_EQ(SaveData::baseData->curFuel, 3);
}

TEST(BestScoreTextTest, StoredFormsReadBack) {
    OrderedMap<int, ChapterData> bests;
    // A piece without a score is kept with -1, while the empty piece and the one whose chapter is
    // not a number are skipped. Written back, 2_7 therefore becomes 2_7_-1.
    BestScoreText::ParseChapterWaves("0_12_3400;1_20_9000;2_7;;x_1;", bests);
    ASSERT_EQ(bests.size(), 3u);
    EXPECT_EQ(bests[0].waveindex, 12);
    EXPECT_EQ(bests[1].score, 9000);
    EXPECT_EQ(bests[2].waveindex, 7);
    EXPECT_EQ(bests[2].score, -1);
    EXPECT_EQ(BestScoreText::FormatChapterWaves(bests), "0_12_3400;1_20_9000;2_7_-1;");

    EXPECT_EQ(BestScoreText::PackEventScore(15, 23456), 1500023456.0);
    EXPECT_EQ(BestScoreText::UnpackEventScore(1500023456.0), (std::pair<int, int>{15, 23456}));
    // Values that cannot be a packed wave and score give an empty result, not a number cut to fit.
    for (double outside : {1e300, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_FALSE(BestScoreText::UnpackEventScore(outside)) << outside;
    EXPECT_EQ(BestScoreText::WholeInt(7.0), 7);
    // 2147483648 is one above the largest 32-bit int, and 1.5 is refused, not rounded.
    for (double outside : {1e300, 2147483648.0, 1.5, std::nan("")}) EXPECT_FALSE(BestScoreText::WholeInt(outside));

    // The part after the last semicolon is the date; semicolons left in the name are taken out, so
    // Red;Fox becomes RedFox.
    auto [name, date] = BestScoreText::ParseExtraNickname("Red;Fox;123456789");
    EXPECT_EQ(name, "RedFox");
    EXPECT_EQ(date, 123456789.0);
}

TEST(BestScoreTextTest, RankingOrder) {
    // A higher wave wins, then a higher score, then the earlier time. So rich leads with 200
    // points, early (10.0) stands before late (20.0) at equal scores, and low comes last in spite
    // of its 999 points, because its wave is 14.
    std::vector<UserRankInfo> lines = {
        {0, "late", 15, 100, 20.0, ""}, {0, "low", 14, 999, 1.0, ""}, {0, "rich", 15, 200, 30.0, ""},
        {0, "early", 15, 100, 10.0, ""}};
    std::stable_sort(lines.begin(), lines.end(), &UserRankInfo::Before);
    std::vector<std::string> names;
    for (auto& l : lines) names.push_back(l.s_name());
    EXPECT_EQ(names, (std::vector<std::string>{"rich", "early", "late", "low"}));
}

}  // namespace
