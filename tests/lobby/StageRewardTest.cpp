/*
 * Drives the stage reward carousel from the world map button to the claimed reward and back.
 * Progress is written straight into the static save data, then the popup is opened by a tap and
 * read through its labels, buttons and scroll position. Which page it opens on follows from the
 * rewards already taken, and whether a claim is offered follows from the wave reached. Save
 * changes that affect the opening page therefore have to be made before the popup is opened.
 */
#include <gtest/gtest.h>

#include "LobbyFixture.h"

#include "data/DataTable.h"
#include "data/LanguageSetting.h"
#include "data/TableController.h"
#include "lobby/ChapterRewardItem.h"
#include "lobby/Popup_StageReward.h"
#include "lobby/WorldMapController.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "ui/RewardScroll.h"

namespace lobbytest {
namespace {

// The stage reward carousel opened from the world map of a returning player.
struct StageRewardTest : LobbyFixture {
    void SetUp() override {
        Boot(true);
        EnterLobby();
    }
    const OrderedMap<int, ChapterRewardData>& Rows() { return TableController::instance->dataTable->dic_ChapterRewardData; }
    // Rewards taken are kept as a list of waves under each chapter, so several rows of one chapter
    // append to the same list. Nothing is cleared first, and calling this twice would store each
    // wave twice.
    void TakeAll() {
        for (const auto& [key, row] : Rows()) SaveData::dic_chapterClearedReward[row.Chapter].push_back(row.Wave);
    }
    // Gives null when the popup does not open in time or the popup on top is of another type, so
    // callers assert on the result before using it. The two extra frames let the opened popup
    // settle before its cards are read.
    Popup_StageReward* Open() {
        Tap("Button_Reward");
        if (!WaitOpen(E_POPUP::StageReward, 30)) return nullptr;
        app->RunHeadless(2);
        return dynamic_cast<Popup_StageReward*>(PopupController::instance->CurPopupOpen());
    }
    int Centre(Popup_StageReward& popup) { return popup.rewardScroll->centerPage; }
    // Random pieces may land on any tanks, so only the sum over the whole inventory can be
    // compared with the amount a row promises.
    int AllPieces() {
        int sum = 0;
        for (const auto& [index, tank] : SaveData::invenData->tanklist) sum += tank.remainPiece;
        return sum;
    }
};

TEST_F(StageRewardTest, OpenedWithEveryRewardTakenItCentresOnTheFirstRowWithNoWayBack) {
    TakeAll();
    Popup_StageReward* popup = Open();
    ASSERT_NE(popup, nullptr);
    // With no untaken row left to point at, the start page falls back to 0 rather than to the last
    // row or past the end.
    EXPECT_EQ(Popup_StageReward::GetInitPage(), 0);
    EXPECT_EQ(Centre(*popup), 0);
    ASSERT_TRUE(popup->centredRow());
    EXPECT_EQ(popup->centredRow()->Wave, Rows().Find(0)->Wave);
    EXPECT_FALSE(Shown("Popup_StageReward/Button_Prev"));
    EXPECT_TRUE(Shown("Popup_StageReward/Button_Next"));
    EXPECT_FALSE(Shown("Button_Claim"));
    EXPECT_EQ(TextOf("text_Complete"), "Reward claimed");
    EXPECT_TRUE(Shown("StageRewardItem/complete")) << "each reward of the row carries the taken mark";
    // The first card has no left neighbours: the two left cards are hidden.
    EXPECT_FALSE(popup->_chapterline[0]->Owner().ActiveSelf());
    // Cards 0 and 1 lie left of the centre and card 2 is the centre itself, so on page 0 the first
    // row sits on Card2 with nothing before it.
    EXPECT_FALSE(popup->_chapterline[1]->Owner().ActiveSelf());
    EXPECT_EQ(TextOf("Card2/text_chapter"), "Chapter 1");
}

TEST_F(StageRewardTest, ItOpensOnTheFirstRewardNotTakenYet) {
    EXPECT_EQ(Popup_StageReward::GetInitPage(), 0);
    const ChapterRewardData& first = *Rows().Find(0);
    const ChapterRewardData& second = *Rows().Find(1);
    SaveData::dic_chapterClearedReward[first.Chapter].push_back(first.Wave);
    SaveData::dic_chapterClearedReward[second.Chapter].push_back(second.Wave);
    // Rows 0 and 1 are taken, so the first free one is row 2. The page is worked out from the save
    // on each call, which is why it was still 0 a moment earlier.
    EXPECT_EQ(Popup_StageReward::GetInitPage(), 2);
    Popup_StageReward* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Centre(*popup), 2);
    EXPECT_TRUE(Shown("Popup_StageReward/Button_Prev"));
}

TEST_F(StageRewardTest, AReachedWaveIsClaimedOnceThroughTheServerAndTheCarouselMovesOnWithALock) {
    // The first row: chapter index 0, wave 4: 3,000 gold, 20 gems and 10 random pieces.
    const ChapterRewardData row = *Rows().Find(0);
    ASSERT_EQ(row.Chapter, 0);
    // The wave reached equals the wave the row asks for, the lowest value that must already allow
    // the claim.
    SaveData::dic_chapterClearedWave[0] = ChapterData(0, row.Wave, 500);
    // The save was changed after the lobby had opened, so the icon is refreshed by hand.
    WorldMapController::instance->UpdateNewIcon();
    EXPECT_TRUE(Shown("Button_Reward/goNewIcon"));
    Popup_StageReward* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Shown("Button_Claim"));
    EXPECT_EQ(TextOf("text_Complete"), "");
    EXPECT_EQ(popup->RewardSlotCount(), 3u);

    // The base data is held by reference and shows the live values after the claim, while gold,
    // gems and pieces are copied now as the baseline.
    const BaseData& base = *SaveData::baseData;
    const std::int64_t gold = base.curGold;
    const int gems = base.curGem, pieces = AllPieces();
    Tap("Button_Claim");
    ASSERT_TRUE(WaitOpen(E_POPUP::CommonReward, 120));
    EXPECT_EQ(TextOf("Popup_CommonReward/Context/text_title"), "STAGE CLEAR");
    EXPECT_EQ(base.curGold, gold + row.gold);
    EXPECT_EQ(base.curGem, gems + row.redgem);
    EXPECT_EQ(AllPieces(), pieces + row.randomPieceNumber);
    // A claim is recorded twice, in the save's list for the chapter and as a flag in the player
    // preferences, and both must agree.
    EXPECT_EQ(*SaveData::dic_chapterClearedReward.Find(0), std::vector<int>{row.Wave});
    EXPECT_EQ(PlayerPrefsData::GetIntData(PlayerPrefsCustomKey::ReceiveReward(0, row.Wave), 0), 1);
    EXPECT_FALSE(Shown("Button_Reward/goNewIcon"));
    EXPECT_FALSE(Shown("Button_Claim"));
    EXPECT_EQ(TextOf("Popup_StageReward/text_Complete"), "Reward claimed");

    // While the rewards show the cards hold still; once closed they turn, one press a second.
    EXPECT_TRUE(popup->rewardScroll->isScroll);
    Tap("Popup_CommonReward/Context/confirm");
    ASSERT_TRUE(RunUntil([this] { return !IsOpen(E_POPUP::CommonReward); }, 120));
    // The flag reads the other way round from its name: true means the cards are held, false that
    // they may turn.
    EXPECT_FALSE(popup->rewardScroll->isScroll);
    Tap("Popup_StageReward/Button_Next", 40);  // the cards settle in half a second
    EXPECT_EQ(Centre(*popup), 1);
    const ChapterRewardData& next = *Rows().Find(1);
    EXPECT_EQ(TextOf("text_Complete"), Popup_StageReward::PendingText(next.Chapter, next.Wave));
    Tap("Popup_StageReward/Button_Next", 40);
    EXPECT_EQ(Centre(*popup), 1) << "a press within a second of the last is ignored";
    // At 60 frames a second the ignored press came about 0.67 seconds after the accepted one, and
    // this one comes about 1.33 seconds after it. It works only because an ignored press does not
    // start the wait anew.
    Tap("Popup_StageReward/Button_Next", 40);
    EXPECT_EQ(Centre(*popup), 2);

    // Closing gives the lobby its bottom bar back and the map forgets the popup.
    Tap("Button_Back");
    ASSERT_TRUE(RunUntil([this] { return !IsOpen(E_POPUP::StageReward); }, 120));
    EXPECT_TRUE(Shown("BottomUI"));
    EXPECT_FALSE(WorldMapController::instance->stageReward);
}

TEST_F(StageRewardTest, TheTextOfARewardAheadNamesChapterAndWaveInTheLanguagesOrder) {
    struct Case {
        E_LanguageKey language;
        const char* text;
    };
    const Case cases[] = {
        {E_LanguageKey::eKor, "2챕터 10웨이브에 도달하면 받을 수 있습니다."},
        {E_LanguageKey::eEng, "Reach wave 10 of chapter 2 to claim this."},
    };
    // Chapters are counted from zero in the data but from one in the text, so index 1 reads as
    // chapter 2, while wave 10 is shown unchanged. The language is looked up on each call, so
    // changing the setting is enough.
    for (const Case& c : cases) {
        app->Engine().Settings().SetInt("Language", static_cast<int>(c.language));
        EXPECT_EQ(Popup_StageReward::PendingText(1, 10), c.text);
    }
}

}  // namespace
}  // namespace lobbytest
