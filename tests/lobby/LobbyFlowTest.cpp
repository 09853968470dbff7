/*
 * Plays the lobby from entry to battle by tapping named objects, then reads the shown texts, the
 * open popups and the saved records. Each test boots a game, with the first-visit popups marked as
 * seen or not, and then enters the lobby. Several tests change the static save records directly
 * between taps, to set up a state that would take long to play to. Frames must run after such a
 * change or a tap before the screen is read.
 */
#include <gtest/gtest.h>

#include "LobbyFixture.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "lobby/Popup_Intro.h"
#include "lobby/WorldMapController.h"
#include "lobby/WorldUIController.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "player/UtilsProgress.h"
#include "shell/MainController.h"
#include "ui/Scroll.h"

namespace lobbytest {
namespace {

struct LobbyFlowTest : LobbyFixture {};

TEST_F(LobbyFlowTest, FirstLaunchShowsCartoonThenGuideThenDailyGiftAndASecondVisitNoGift) {
    Boot(false, {E_POPUP::DailyReward});
    EnterLobby();
    ASSERT_TRUE(WaitOpen(E_POPUP::Intro));
    // The gift is still to take at this point, yet the cartoon must be the only popup open: they
    // come one after another, not stacked.
    EXPECT_EQ(OpenKinds(), std::vector<E_POPUP>{E_POPUP::Intro});
    const auto* intro = dynamic_cast<Popup_Intro*>(PopupController::instance->CurPopupOpen());
    ASSERT_NE(intro, nullptr);
    const int pictures = static_cast<int>(intro->page.size());
    ASSERT_GE(pictures, 2);
    // One tap per picture, so the tap on the last picture is the one that goes past the end and
    // closes the cartoon.
    for (int i = 0; i < pictures; ++i) {
        EXPECT_TRUE(Shown("Cartoon" + std::to_string(i + 1))) << "picture " << i;
        EXPECT_FALSE(TextOf("text_caption").empty());
        Tap("next");
    }
    // Past the last picture the cartoon closes and the guide follows.
    ASSERT_TRUE(WaitOpen(E_POPUP::Tutorial, 30));
    EXPECT_EQ(OpenKinds(), std::vector<E_POPUP>{E_POPUP::Tutorial});
    EXPECT_EQ(TextOf("text_Page"), "1 / 15");
    Tap("close");
    ASSERT_TRUE(WaitOpen(E_POPUP::DailyReward, 30));
    EXPECT_EQ(OpenKinds(), std::vector<E_POPUP>{E_POPUP::DailyReward});
    PopupController::instance->CurPopupOpen()->ClosePopup(false, {}, false);
    app->RunHeadless(2);
    EXPECT_TRUE(Shown("gameStart"));

    // Into a battle and back: the gift is not offered a second time in this launch.
    SceneController::Instance()->MoveScene(ConstValue::SCENENAME::MainScene);
    ASSERT_TRUE(RunUntil([this] { return ActiveScene() == "MainScene"; }, 600));
    SceneController::Instance()->MoveScene(ConstValue::SCENENAME::WorldScene);
    ASSERT_TRUE(RunUntil([this] { return LobbyShown(); }, 600));
    // Four seconds at 60 frames leave time for a popup that opens late, so the empty list below is
    // not just a matter of looking too early.
    app->RunHeadless(240);
    EXPECT_TRUE(OpenKinds().empty());

    // A new launch offers it again; the cartoon and guide do not come back.
    Boot(false, {E_POPUP::DailyReward});
    // The gift is kept open this time, because EnterLobby would otherwise close it before it can
    // be checked.
    EnterLobby(true);
    ASSERT_TRUE(WaitOpen(E_POPUP::DailyReward));
    EXPECT_EQ(OpenKinds(), std::vector<E_POPUP>{E_POPUP::DailyReward});
}

TEST_F(LobbyFlowTest, TopBarShowsTheRecordsAndFollowsTheirChanges) {
    Boot(true);
    BaseData& base = *SaveData::baseData;
    // Set before the lobby is entered, so its first drawing already shows full fuel.
    base.curFuel = ConstValue::FUEL_MAX;
    EnterLobby();
    EXPECT_EQ(TextOf("text_fuel_CurFuel"), "30 / 30");
    EXPECT_FALSE(Shown("go_fuel_ChargeTime"));  // at the cap there is nothing to count down
    EXPECT_EQ(TextOf("text_level"), std::to_string(base.userLevel));
    EXPECT_EQ(TextOf("text_curStageName"), "1. " + TableController::instance->dataTable->GetWorldMapNameText(0));

    // SetFuel takes a change, not a new total: -1 turns 30 into 29. Being below the cap starts the
    // countdown, so its object appears.
    ASSERT_TRUE(base.SetFuel(-1, false));
    app->RunHeadless(1);
    EXPECT_EQ(TextOf("text_fuel_CurFuel"), "29 / 30");
    EXPECT_TRUE(Shown("go_fuel_ChargeTime"));
    // SetGold also takes a difference, so the current gold is subtracted to land exactly on
    // 1,234,567 whatever the starting amount.
    ASSERT_TRUE(base.SetGold(1'234'567 - base.curGold));
    app->RunHeadless(1);
    EXPECT_EQ(TextOf("text_gold_CurGold"), "1,234,567");
}

TEST_F(LobbyFlowTest, ShopTabWhileTheInventoryIsOpenClosesTheInventoryFirst) {
    Boot(true, {E_POPUP::Inven, E_POPUP::Shop});
    EnterLobby();
    WorldUIController& ui = *WorldUIController::instance;
    Tap("inven");
    EXPECT_EQ(OpenKinds(), std::vector<E_POPUP>{E_POPUP::Inven});
    EXPECT_EQ(ui.bottomType(), WorldUIController::BottomType::eInven);
    EXPECT_TRUE(Shown("goBack"));
    EXPECT_FALSE(Shown("goSubUI"));
    // The frame stands in front of the page, so its tabs stay pressable.
    EXPECT_GT(ui.Owner().SiblingIndex(), ui.TabPopup(WorldUIController::BottomType::eInven)->Owner().SiblingIndex());
    // The callback notes which popups are open at the moment the inventory closes. The end state
    // alone could not tell whether the shop had opened before or after that.
    std::vector<E_POPUP> seenWhenShopOpened;
    ui.TabPopup(WorldUIController::BottomType::eInven)->Del_Close.push_back([&] { seenWhenShopOpened = OpenKinds(); });
    Tap("shop");
    EXPECT_EQ(OpenKinds(), std::vector<E_POPUP>{E_POPUP::Shop});
    EXPECT_EQ(ui.bottomType(), WorldUIController::BottomType::eShop);
    // The full path is needed because each tab has a child named On, and a bare name would find
    // the first active one.
    EXPECT_TRUE(Shown("PopupCanvas/WorldUI/BottomUI/shop/On"));
    EXPECT_FALSE(Shown("PopupCanvas/WorldUI/BottomUI/inven/On"));
    // The shop was not open yet while the inventory was closing.
    for (E_POPUP k : seenWhenShopOpened) EXPECT_NE(k, E_POPUP::Shop);
    Tap("world");
    EXPECT_TRUE(OpenKinds().empty());
    EXPECT_TRUE(Shown("goSubUI"));
    EXPECT_TRUE(Shown("gameStart"));
}

TEST_F(LobbyFlowTest, ATabWhosePageThisBuildLacksDoesNothing) {
    Boot(true);
    EnterLobby();
    int tried = 0;
    for (auto [tab, kind] : {std::pair{"inven", E_POPUP::Inven}, std::pair{"shop", E_POPUP::Shop}}) {
        // A build that has the page has nothing to show here, so that tab is passed over. If both
        // pages exist, the test is reported as skipped instead of passing without a check.
        if (app->Engine().Res().HasTemplate(PopupController::TemplatePath(kind))) continue;
        ++tried;
        Tap(tab);
        EXPECT_EQ(WorldUIController::instance->bottomType(), WorldUIController::BottomType::eWorld) << tab;
        EXPECT_TRUE(Shown("goSubUI")) << tab;
        EXPECT_TRUE(Shown("PopupCanvas/WorldUI/BottomUI/world/On")) << tab;
        EXPECT_TRUE(OpenKinds().empty()) << tab;
    }
    if (tried == 0) GTEST_SKIP() << "every tab's page is in this build";
}

TEST_F(LobbyFlowTest, PagesOpenChapterByChapterAndStartPaysFuelIntoTheBattle) {
    Boot(true);
    EnterLobby();
    WorldMapController& map = *WorldMapController::instance;
    EXPECT_EQ(map.CurrentPage(), 0);
    EXPECT_TRUE(Shown("gameStart"));
    EXPECT_FALSE(Shown("Button_Prev"));
    // Sixty frames give the page movement time to finish before the current page is read.
    Tap("Button_Next", 60);
    EXPECT_EQ(map.CurrentPage(), 1);
    EXPECT_EQ(TextOf("text_curStageName"), "2. " + TableController::instance->dataTable->GetWorldMapNameText(1));
    Tap("Button_Next", 60);
    EXPECT_EQ(map.CurrentPage(), 2);
    // Pages count from 0 and their titles from 1, so page 2 is the third chapter, which waits for
    // the chapter with index 1.
    EXPECT_FALSE(Shown("gameStart"));  // chapter 2 is not cleared
    EXPECT_TRUE(Shown("disableGameStartButton"));
    Tap("disableGameStartButton");
    EXPECT_EQ(ActiveScene(), "WorldScene");

    // Clearing the second chapter opens the third.
    const int end = TableController::instance->dataTable->dic_WorldMapData.Find(1)->endmap;
    // The cleared wave is set to the chapter's last one from the table, which is what counts as
    // cleared here.
    SaveData::dic_chapterClearedWave[1] = ChapterData{1, end, 100};
    // The record was changed behind the map's back, so the test leaves the page and returns to
    // have its start button drawn anew.
    Tap("Button_Prev", 60);
    Tap("Button_Next", 60);
    ASSERT_EQ(map.CurrentPage(), 2);
    ASSERT_TRUE(Shown("gameStart"));
    const int fuel = SaveData::baseData->curFuel;
    Tap("gameStart");
    ASSERT_TRUE(RunUntil([this] { return ActiveScene() == "MainScene"; }, 600));
    EXPECT_EQ(SaveData::baseData->curFuel, fuel - ConstValue::FUEL_VALUE_PER_STAGE);
    EXPECT_EQ(MainController::instance->curChapterIndex, 2);
    EXPECT_EQ(PlayerPrefsData::GetIntData(ePlayerPrefsData::LastPlay_Chapter, 0), 2);
}

TEST_F(LobbyFlowTest, RefusedStartsTakeNoFuel) {
    Boot(true);
    EnterLobby();
    // A short deck: the warning names it, nothing is paid.
    SaveData::invenData->decklist[SaveData::invenData->selectDeck].pop_back();
    const int fuel = SaveData::baseData->curFuel;
    Tap("gameStart");
    EXPECT_TRUE(IsOpen(E_POPUP::Warning));
    EXPECT_EQ(TextOf("msg"), TableController::instance->dataTable->GetText(E_LocalizeKey::LackDeckTank));
    EXPECT_EQ(SaveData::baseData->curFuel, fuel);
    // Waiting 200 frames would let a start that was wrongly accepted reach the battle scene before
    // the check.
    app->RunHeadless(200);
    EXPECT_EQ(ActiveScene(), "WorldScene");
}

TEST_F(LobbyFlowTest, TooLittleFuelSaysSoAndStaysInTheLobby) {
    Boot(true, {E_POPUP::FuelShop});
    EnterLobby();
    // One below the price is the closest amount that must still be refused. The same amount is
    // expected afterwards, so a refusal takes nothing.
    SaveData::baseData->curFuel = ConstValue::FUEL_VALUE_PER_STAGE - 1;
    Tap("gameStart");
    EXPECT_EQ(TextOf("msg"), TableController::instance->dataTable->GetText(E_LocalizeKey::LackFuel_MoveShop));
    // After the message, the fuel shop.
    ASSERT_TRUE(WaitOpen(E_POPUP::FuelShop, 200));
    EXPECT_EQ(SaveData::baseData->curFuel, ConstValue::FUEL_VALUE_PER_STAGE - 1);
    EXPECT_EQ(ActiveScene(), "WorldScene");
}

}  // namespace
}  // namespace lobbytest
