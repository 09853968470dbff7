/*
 * Runs saves and loads of the base, inventory and shop records against a fixture that is itself
 * the record service and keeps sent texts in rows. A change marks its record, a save sends marked
 * records, and the mark goes away when the answer, one frame later, reports success and nothing
 * changed meanwhile. Loading takes the newest row, tries older ones if it does not read back, and
 * stops with a failure if none does. The last tests cover the bug report mail, the account link,
 * and the values kept in the engine's settings.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "player/UserInfo.h"
#include "LogCapture.h"
#include "RecordTestSupport.h"

namespace {

using player_test::LogCapture;
using player_test::RecordFixture;

using SaveDataTest = RecordFixture;

TEST_F(SaveDataTest, NothingIsSentWhileNoRecordIsMarkedChanged) {
    bool ended = false;
    Run(SaveData::Save_AllData([&] { ended = true; }));
    // The end callback has to run even when there is nothing to send, or a caller waiting for it
    // would hang.
    EXPECT_TRUE(ended);
    EXPECT_EQ(saveCalls, 0);
}

TEST_F(SaveDataTest, ASuccessfulSaveClearsOnlyTheMarkOfTheRecordSent) {
    SaveData::baseData->SetGem(5);
    SaveData::shopData->SetShopAdsTime();
    Run(SaveData::Save_Data(DATA_TYPE::E_BASE));
    EXPECT_FALSE(SaveData::baseData->bBasedataChanged);
    EXPECT_TRUE(SaveData::shopData->bShopdataChanged);
    ASSERT_EQ(rows[DATA_TYPE::E_BASE].size(), 1u);
    // The text is taken before the mark is cleared, so the stored row itself says that the record
    // is changed.
    EXPECT_EQ(nlohmann::json::parse(rows[DATA_TYPE::E_BASE][0])["bBasedataChanged"], true);
    EXPECT_TRUE(rows[DATA_TYPE::E_SHOP].empty());
}

TEST_F(SaveDataTest, AFailedSaveKeepsTheMark) {
    failSaves = true;
    SaveData::baseData->SetGold(10);
    LogCapture log;
    Run(SaveData::Save_AllData());
    // The mark is what makes a later save try again after a failure.
    EXPECT_TRUE(SaveData::baseData->bBasedataChanged);
    EXPECT_TRUE(log.ErrorContains("basedata"));
}

TEST_F(SaveDataTest, AChangeMadeWhileTheSaveIsOnItsWayIsNotForgotten) {
    SaveData::baseData->SetGold(10);
    // The routine runs up to its first wait inside StartRoutine, so the text is already taken when
    // the next line changes the gold.
    auto id = host.StartRoutine(SaveData::Save_Data(DATA_TYPE::E_BASE));
    SaveData::baseData->SetGold(20);  // after the text was taken, before the answer
    while (host.IsRoutineRunning(id)) eng->Step();
    // SetGold adds to the balance: a new player's 100000 plus 10 is in the first row, and the 20
    // added later appears in the second as 100030.
    EXPECT_EQ(nlohmann::json::parse(rows[DATA_TYPE::E_BASE][0])["curGold"], 100010);
    EXPECT_TRUE(SaveData::baseData->bBasedataChanged);
    Run(SaveData::Save_Data(DATA_TYPE::E_BASE));
    EXPECT_EQ(nlohmann::json::parse(rows[DATA_TYPE::E_BASE][1])["curGold"], 100030);
}

TEST_F(SaveDataTest, ASenderThatTendsTheMarkItselfLosesNoChangeEither) {
    // In this mode the service skips a base record sent alone without its mark, and clears the
    // mark itself before it answers. The save must therefore leave the mark set while sending, and
    // set it again if the record changed on the way.
    senderOwnsMark = true;
    SaveData::baseData->SetGold(10);
    auto id = host.StartRoutine(SaveData::Save_Data(DATA_TYPE::E_BASE));
    SaveData::baseData->SetGold(20);
    while (host.IsRoutineRunning(id)) eng->Step();
    ASSERT_EQ(rows[DATA_TYPE::E_BASE].size(), 1u);
    EXPECT_TRUE(SaveData::baseData->bBasedataChanged);
    Run(SaveData::Save_Data(DATA_TYPE::E_BASE));
    ASSERT_EQ(rows[DATA_TYPE::E_BASE].size(), 2u);
    EXPECT_FALSE(SaveData::baseData->bBasedataChanged);
}

TEST_F(SaveDataTest, LoadingRebuildsEveryRecordAndRefreshesTheObservables) {
    SaveData::baseData->SetNickname("Ferrum");
    SaveData::baseData->SetGold(5000);
    // 150 points exceed the 100 of the table's first level but not the 200 of its second, hence
    // level 2 below.
    SaveData::baseData->AddUserExp(150);
    SaveData::invenData->GainTankPiece(2, 8);
    SaveData::shopData->SetShopAdsTime();
    Run(SaveData::Save_AllData());
    const std::string base = SaveData::baseData->ToJson(), inv = SaveData::invenData->ToText();

    // The statics are replaced, so the values checked from here on can only come from the stored
    // rows.
    SaveData::InitData();
    std::vector<std::int64_t> gold;
    Run(SaveData::GetUserData());
    SaveData::baseData->curGoldValue.onNotify().Add([&](std::int64_t g) { gold.push_back(g); });
    // The observer was added after the load, so its one entry comes from this call, which
    // publishes the loaded values.
    SaveData::baseData->LoadDataSet();
    EXPECT_EQ(SaveData::baseData->nickname, "Ferrum");
    EXPECT_EQ(SaveData::baseData->userLevel, 2);
    EXPECT_EQ(SaveData::invenData->ToText(), inv);
    EXPECT_EQ(SaveData::shopData->shopAdsResetTime, deviceNow + 12 * TimeTicks::kPerHour);
    EXPECT_EQ(gold, std::vector<std::int64_t>{105000});
    // The stored text carried the mark, so the record comes back marked changed.
    EXPECT_TRUE(SaveData::baseData->bBasedataChanged);
    SaveData::baseData->bBasedataChanged = false;
    // The mark's value is cut out of the saved text and replaced by false, so the comparison
    // covers the other members whatever the mark was when the text was taken.
    EXPECT_EQ(SaveData::baseData->ToJson(), base.substr(0, base.find("\"bBasedataChanged\"")) +
                                                "\"bBasedataChanged\":false" +
                                                base.substr(base.find(",\"noticeAndRewardIndex\"")));
}

TEST_F(SaveDataTest, APlayerWithoutRowsKeepsTheNewPlayerRecords) {
    const std::string before = SaveData::baseData->ToJson();
    // Without rows the service answers with an empty list, which counts as a new player and not as
    // a failed load.
    Run(SaveData::GetUserData());
    EXPECT_EQ(SaveData::baseData->ToJson(), before);
    EXPECT_EQ(saveCalls, 0);
}

TEST_F(SaveDataTest, ARecordWithoutAReadableRowStopsTheLoadAndIsNeverSentBack) {
    // Rows are stored oldest first, so the empty text is the newest and the cut JSON is the older
    // one to fall back on.
    rows[DATA_TYPE::E_BASE] = {"{\"version\":2,\"nickname\":\"Fe", ""};
    rows[DATA_TYPE::E_SHOP].push_back("{\"shopDailyBuy\":true}");
    LogCapture log;
    Run(SaveData::GetUserData());
    EXPECT_TRUE(log.ErrorContains("basedata: the stored text is not JSON"));
    EXPECT_TRUE(log.ErrorContains("basedata: a stored row holds no record text"));
    EXPECT_NE(SaveData::LoadFailure().find("basedata: none of the 2 newest stored records reads back"),
              std::string::npos);
    // The base record is read once with limit 1 and once more for older rows. A third entry would
    // mean that loading went on to the inventory or shop.
    EXPECT_EQ(loadLimits, (std::vector<int>{1, SaveData::kOlderRowsTried})) << "the later records are not read";
    EXPECT_FALSE(SaveData::baseData->bBasedataChanged);
    // The new player's values still held in memory stay unmarked, so a save cannot put them on top
    // of the damaged rows.
    Run(SaveData::Save_AllData());
    EXPECT_EQ(saveCalls, 0);
}

TEST_F(SaveDataTest, ADamagedNewestRowGivesWayToTheNewestOlderRowThatReads) {
    SaveData::baseData->SetGold(5000);
    SaveData::baseData->AddUserExp(150);
    SaveData::invenData->GainTankPiece(2, 8);
    SaveData::shopData->SetShopAdsTime();
    Run(SaveData::Save_AllData());
    const std::string base = rows[DATA_TYPE::E_BASE].back(), inven = rows[DATA_TYPE::E_INVEN].back();
    // A cut row, a row with a member of the wrong type, and an empty one on top of the good ones.
    rows[DATA_TYPE::E_BASE].push_back(base.substr(0, base.size() / 2));
    rows[DATA_TYPE::E_BASE].push_back("{\"version\":2,\"curGold\":\"lots\"}");
    rows[DATA_TYPE::E_INVEN].push_back("");
    rows[DATA_TYPE::E_SHOP].push_back("[1,2");
    // Fresh records make sure the gold and level below were read from the older row.
    SaveData::InitData();
    LogCapture log;
    Run(SaveData::GetUserData());
    EXPECT_EQ(SaveData::LoadFailure(), "");
    EXPECT_EQ(SaveData::baseData->curGold, 105000);
    EXPECT_EQ(SaveData::baseData->userLevel, 2);
    EXPECT_EQ(SaveData::invenData->ToText(), inven);
    EXPECT_TRUE(log.ErrorContains("basedata: the newest stored record does not read back"));
    // Marked changed, so the next save puts the readable values on top; the damaged rows stay.
    EXPECT_TRUE(SaveData::baseData->bBasedataChanged);
    EXPECT_TRUE(SaveData::invenData->bInvendataChanged);
    EXPECT_TRUE(SaveData::shopData->bShopdataChanged);
    const std::size_t kept = rows[DATA_TYPE::E_BASE].size();
    Run(SaveData::Save_AllData());
    // One more row than before: saving adds to the history and does not replace the damaged texts.
    ASSERT_EQ(rows[DATA_TYPE::E_BASE].size(), kept + 1);
    EXPECT_EQ(nlohmann::json::parse(rows[DATA_TYPE::E_BASE].back())["curGold"], 105000);
}

TEST_F(SaveDataTest, AFailedLoadLeavesTheHeldRecords) {
    SaveData::baseData->SetGold(1);
    rows[DATA_TYPE::E_BASE].push_back("{\"curGold\":5}");
    // In this mode the service ends without ever calling back, so the load has to finish without
    // an answer and the row's 5 gold must not show up.
    failLoads = true;
    Run(SaveData::GetUserData());
    EXPECT_EQ(SaveData::baseData->curGold, 100001);
}

TEST_F(SaveDataTest, LoadingBeforeInitDataIsRefused) {
    SaveData::baseData.reset();
    LogCapture log;
    Run(SaveData::CoGetBaseData());
    EXPECT_TRUE(log.ErrorContains("Init First!!"));
}

TEST_F(SaveDataTest, OldBaseRecordIsUpgradedAndSentAtOnce) {
    rows[DATA_TYPE::E_BASE].push_back("{\"version\":1,\"curGem\":9,\"bBasedataChanged\":true}");
    // Loading alone sends the upgraded base record. An upgraded inventory, in contrast, waits for
    // its next change.
    Run(SaveData::GetUserData());
    ASSERT_EQ(rows[DATA_TYPE::E_BASE].size(), 2u);
    auto sent = nlohmann::json::parse(rows[DATA_TYPE::E_BASE][1]);
    EXPECT_EQ(sent["version"], 2);
    EXPECT_EQ(sent["curGem"], 9);
}

TEST_F(SaveDataTest, DeleteLocalDataStartsOverAndSendsNothing) {
    SaveData::baseData->SetGold(5);
    SaveData::invenData->GainTank(7);
    SaveData::DeleteLocalData();
    // A few frames give a wrongly started save time to show itself.
    Frames(3);
    EXPECT_EQ(saveCalls, 0);
    EXPECT_EQ(SaveData::baseData->curGold, 100000);
    EXPECT_FALSE(SaveData::invenData->GetInvenData(7)->isGain);
    // Starting over does not block later saves: a new change goes out as usual.
    SaveData::shopData->SetShopResetTime();
    Run(SaveData::Save_AllData());
    EXPECT_EQ(saveCalls, 1);
}

TEST_F(SaveDataTest, BugReportMail) {
    // Escaping works on UTF-8 bytes, so the accented letter becomes two escapes. A space becomes
    // %20 and not "+", and a real plus sign is escaped as well.
    EXPECT_EQ(SaveData::EscapeURL("a b+c/é"), "a%20b%2Bc%2F%C3%A9");
    const std::string url = SaveData::BugReportURL("help@example.org", "Box 1", "Linux");
    EXPECT_EQ(url.rfind("mailto:help@example.org?subject=%EB%B2%84%EA%B7%B8%20", 0), 0u);
    EXPECT_NE(url.find("&body="), std::string::npos);
    EXPECT_NE(url.find("Device%20Model%20%3A%20Box%201%0A%0ADevice%20OS%20%3A%20Linux"), std::string::npos);
    EXPECT_EQ(url.find(' '), std::string::npos);

    SaveData::supportMailAddress = "help@example.org";
    SaveData::Instance()->OnClickEvent();
    // The address is static and the fixture does not reset it, so it is cleared here for the tests
    // that follow.
    SaveData::supportMailAddress.clear();
    EXPECT_EQ(eng->App().LastOpenedURL().rfind("mailto:help@example.org?subject=", 0), 0u);
}

TEST_F(SaveDataTest, QuillbayLink) {
    EXPECT_FALSE(SaveData::quillbayInfo);
    SaveData::SetQuillbayInfo("nick", "id7", "gold", "42", "key");
    ASSERT_TRUE(SaveData::quillbayInfo);
    EXPECT_EQ(SaveData::quillbayInfo->user_connectkey, "key");
    // The fixture leaves this static alone, and the first check above relies on it being empty.
    SaveData::quillbayInfo.reset();
}

TEST_F(SaveDataTest, UserInfoStageStarsLiveInTheSettings) {
    // Entries are stage:stars pairs. An unreadable piece is logged and skipped, but an empty piece
    // ends the list, so 9:9 is not read.
    PlayerPrefsData::SetStringData(ePlayerPrefsData::STAGE_CLEAR, "3:2,1:3,bad,5:1,,9:9,");
    LogCapture log;
    UserInfo info;
    EXPECT_EQ(info.maxLevel(), 4);
    EXPECT_EQ(info.GetStageClearCount(1), 3);
    EXPECT_EQ(info.GetStageClearCount(5), 1);
    EXPECT_EQ(info.GetStageClearCount(9), -1);  // after the first empty piece
    // This is the highest stage number, not the number of stages cleared.
    EXPECT_EQ(info.clearedStage(), 5);
    EXPECT_TRUE(log.ErrorContains("STAGE_CLEAR"));
    info.SaveStageClearInfo(7, 2);
    // Saving writes back what was read, in its old order and followed by the new stage, so the bad
    // piece and the unread tail are gone from the settings.
    EXPECT_EQ(PlayerPrefsData::GetStringData(ePlayerPrefsData::STAGE_CLEAR, ""), "3:2,1:3,5:1,7:2,");
    EXPECT_EQ(UserInfo().clearedStage(), 7);
}

TEST_F(SaveDataTest, PrefsReadOfAnAbsentKeyWritesTheDefault) {
    EXPECT_FALSE(eng->Settings().Has("Saturation"));
    EXPECT_FLOAT_EQ(PlayerPrefsData::GetFloatData(ePlayerPrefsData::Saturation, 0.5f), 0.5f);
    EXPECT_TRUE(eng->Settings().Has("Saturation"));
    // The first read stored its default of 0.5, so a different default given later has no effect.
    EXPECT_FLOAT_EQ(PlayerPrefsData::GetFloatData(ePlayerPrefsData::Saturation, 0.9f), 0.5f);
    // The two numbers are appended to the name without a separator: 2 and 15 give
    // "ReceiveReward215".
    PlayerPrefsData::SetIntData(PlayerPrefsCustomKey::ReceiveReward(2, 15), 1);
    EXPECT_EQ(PlayerPrefsData::GetIntData("ReceiveReward215", 0), 1);
    EXPECT_EQ(PlayerPrefsData::KeyName(ePlayerPrefsData::Intro_Cartoon), "Intro_Cartoon");
}

}  // namespace
