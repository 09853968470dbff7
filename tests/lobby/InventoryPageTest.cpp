// The inventory page on the shipped tables, driven through the pointer as a player would.
#include <gtest/gtest.h>

#include <string>

#include "../ui/PopupFixture.h"
#include "core/ConstValue.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lobby/inven/InvenDeckTank.h"
#include "lobby/inven/InvenDeckTankLine.h"
#include "lobby/inven/InvenTankLine.h"
#include "lobby/inven/Popup_Inven.h"
#include "lobby/inven/TankSlotBase.h"
#include "player/BaseData.h"
#include "player/InvenData.h"
#include "player/PlayerTables.h"
#include "player/SaveData.h"
#include "scenes/InvenTemplates.h"
#include "ui/CommonButton.h"
#include "ui/Popup_Warning.h"
#include "ui/TextFormat.h"

namespace popuptest {
namespace {

// Members are initialised before the constructor body runs, so the table controller is already a
// component of the scene when Init is called on it.
struct InventoryPage : PopupFixture {
    TableController& tables = scene.CreateRoot("TableController").AddComponent<TableController>();
    Popup_Inven* page = nullptr;

    InventoryPage() {
        tables.Init();
        InvenTemplates::Register(eng.Res());
        SaveData::InitData();
    }
    // The saved records and the controller instance are static and would outlive the fixture.
    // Clearing them lets the next test start from its own data.
    ~InventoryPage() override {
        SaveData::baseData.reset();
        SaveData::invenData.reset();
        SaveData::shopData.reset();
        TableController::instance.Reset();
    }

    InvenData& Inventory() { return *SaveData::invenData; }
    const DataTable& Table() { return *tables.dataTable; }

    // An ASSERT here leaves only this function, not the calling test, so after a failed Open the
    // test runs on with whatever page holds.
    void Open() {
        page = popups->GetPopup<Popup_Inven>(E_POPUP::Inven);
        ASSERT_NE(page, nullptr);
        page->OpenPopup();
        Step(2);
    }
    // The slot or button must be active all the way up its parents. Checking that first reports a
    // hidden target as such, instead of as a click that changed nothing.
    void Tap(const engine::Ref<CustomUI::CommonButton>& button) {
        ASSERT_TRUE(button && button->Owner().ActiveInHierarchy()) << "not on screen";
        Click(button->Owner());
    }
    TankSlotBase& ListSlot(int tank) { return *page->TankLines()[tank / 4]->tank[tank % 4]; }
    InvenDeckTank& DeckPosition(int p) { return *page->DeckLines()[p / 3]->deck[p % 3]; }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); }
    // A deck of exactly these tanks, all owned.
    void Deck(int deck, std::vector<int> tanks) {
        for (int t : tanks) Inventory().GetInvenData(t)->isGain = true;
        // The move comes last because the loop above still reads the tanks. The deck must already
        // exist, as at() throws for an unknown one.
        Inventory().decklist.at(deck) = std::move(tanks);
    }
};

TEST_F(InventoryPage, TheListIsLaidOutByTableIndexWithUnusedSlotsHidden) {
    ASSERT_EQ(Table().dic_TankBaseData.size(), 14u);
    Open();
    ASSERT_EQ(page->TankLines().size(), 4u);
    for (int t = 0; t < 14; ++t) {
        EXPECT_TRUE(ListSlot(t).Owner().ActiveSelf()) << t;
        EXPECT_EQ(ListSlot(t).ListIndex(), t);
    }
    EXPECT_FALSE(page->TankLines()[3]->tank[2]->Owner().ActiveSelf());
    EXPECT_FALSE(page->TankLines()[3]->tank[3]->Owner().ActiveSelf());
    // Owned tanks of the starting deck carry the in-deck mark; an unowned one shows its locked look.
    const int owned = ConstValue::INIT_INVEN_TANK_INDEX[0];
    EXPECT_TRUE(Shown(ListSlot(owned).goDeckIn));
    EXPECT_TRUE(Shown(ListSlot(owned).goOn));
    EXPECT_TRUE(Shown(ListSlot(13).goOff));
    EXPECT_FALSE(Shown(ListSlot(13).goOn));
}

TEST_F(InventoryPage, ADeckAlwaysShowsAtLeastSixPositions) {
    // Four tanks leave positions 4 and 5 empty. They stay visible to make up two lines of three,
    // but report tank -1 and hide their level.
    Deck(1, {0, 1, 2, 3});
    Open();
    engine::Toggle& tab = *page->deckTab[1];
    Click(tab.Owner());
    EXPECT_EQ(page->SelectedDeck(), 1);
    EXPECT_EQ(Inventory().selectDeck, 1);
    EXPECT_TRUE(Inventory().bInvendataChanged) << "a tab switch by the player is a change";
    ASSERT_EQ(page->DeckLines().size(), 2u);
    for (int p = 0; p < 6; ++p) EXPECT_TRUE(DeckPosition(p).Owner().ActiveSelf()) << p;
    EXPECT_EQ(DeckPosition(3).TankIndex(), 3);
    EXPECT_EQ(DeckPosition(4).TankIndex(), -1);
    EXPECT_FALSE(Shown(DeckPosition(4).goLevel));
    // A touch on an empty position selects nothing.
    Tap(DeckPosition(4).slot);
    EXPECT_EQ(page->SelectedTank(), -1);
}

TEST_F(InventoryPage, EnteringDoesNotCountAsAChange) {
    // A deck other than the first forces the page to switch its tab on while opening. That switch
    // must not set the change flag, which is cleared here so that a wrong set would show.
    Inventory().selectDeck = 2;
    Inventory().bInvendataChanged = false;
    Open();
    EXPECT_EQ(page->SelectedDeck(), 2);
    EXPECT_TRUE(page->deckTab[2]->IsOn());
    EXPECT_FALSE(Inventory().bInvendataChanged);
}

TEST_F(InventoryPage, ASeventhTankGoesThroughTheReplaceView) {
    // Six tanks fill the deck, so using tank 9 cannot simply append it. The page has to ask which
    // position gives way.
    Deck(0, {0, 1, 2, 3, 4, 5});
    Inventory().GetInvenData(9)->isGain = true;
    Open();
    Tap(ListSlot(9).slot);
    ASSERT_TRUE(Shown(page->goTankInfo));
    EXPECT_EQ(page->text_deckInOut->GetText(), Table().GetText(E_LocalizeKey::Use));
    Tap(page->deckInOut);
    ASSERT_TRUE(Shown(page->goEntryTank));
    EXPECT_FALSE(Shown(page->goTankList));
    EXPECT_EQ(page->tank_entryTank->ListIndex(), 9);

    // The newcomer takes over the touched position and the other five keep their order: tank 2
    // leaves and 9 stands in its place.
    Tap(DeckPosition(2).slot);
    EXPECT_EQ(Inventory().decklist.at(0), (std::vector<int>{0, 1, 9, 3, 4, 5}));
    EXPECT_TRUE(Shown(page->goTankList));
    EXPECT_FALSE(Shown(page->goEntryTank));
    EXPECT_TRUE(Shown(ListSlot(9).goDeckIn));
    EXPECT_FALSE(Shown(ListSlot(2).goDeckIn));

    // And out again through the info view: the deck shrinks, six positions stay.
    Tap(ListSlot(9).slot);
    EXPECT_EQ(page->text_deckInOut->GetText(), Table().GetText(E_LocalizeKey::Remove));
    Tap(page->deckInOut);
    // Removal closes the gap instead of leaving a hole: 3, 4 and 5 each move one position forward,
    // so it is the last position that becomes empty.
    EXPECT_EQ(Inventory().decklist.at(0), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(DeckPosition(5).TankIndex(), -1);
}

TEST_F(InventoryPage, SkillTextFollowsTheLevel) {
    Open();
    // The bow tank's skill names four values: v, 2v, 3v and 4v with v = first + level-ups x (level - 1).
    const TankBaseData& bow = *Table().GetTankData(1);
    ASSERT_EQ(bow.skill_txt, "TankbaseData_skill_1");
    Tap(ListSlot(1).slot);
    const std::string atOne = page->GetSkillText(bow, false, false);
    // Only v itself is looked for here, which at level 1 is Skill_First with no level-ups added.
    EXPECT_NE(atOne.find(TextFormat::Number(bow.Skill_First)), std::string::npos) << atOne;
    Inventory().GetInvenData(1)->level = 3;
    // At level 3 two level-ups count, so v is first + 2 x level-up. The check looks for the fourth
    // value, 4v, which covers the level and the multiple together.
    const double three = static_cast<double>(bow.Skill_First) + 2.0 * bow.Skill_LevelUp;
    EXPECT_NE(page->GetSkillText(bow, false, false).find(TextFormat::Number(4 * three)), std::string::npos);
    // An unformatted skill keeps its text as written.
    const TankBaseData& cannon = *Table().GetTankData(0);
    EXPECT_EQ(page->GetSkillText(cannon, false, false), Table().GetText(cannon.skill_txt));
}

TEST_F(InventoryPage, ALevelUpWantsPiecesBeforeGold) {
    Open();
    const int tank = ConstValue::INIT_INVEN_TANK_INDEX[0];
    // Gold and pieces are both short here, so the message shown tells which of the two is tested
    // first.
    SaveData::baseData->curGold = 0;
    Tap(ListSlot(tank).slot);
    Tap(page->levelUp);
    auto* warning = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->msg->GetText(), Table().GetText(E_LocalizeKey::LackOfPiece));
    EXPECT_EQ(Inventory().GetInvenData(tank)->level, 1);

    // The message and its block cover the page for about two seconds.
    Step(150);
    // Exactly the needed pieces are granted while gold stays at 0, which leaves the price as the
    // one remaining reason to refuse.
    Inventory().GainTankPiece(tank, Inventory().GetNextLevelPiece(tank));
    Tap(page->levelUp);
    EXPECT_EQ(warning->msg->GetText(), Table().GetText(E_LocalizeKey::LackOfMoney));
    EXPECT_EQ(Inventory().GetInvenData(tank)->level, 1);
}

TEST_F(InventoryPage, ALevelUpPaysGoldSpendsPiecesAndShowsTheChange) {
    Open();
    const int tank = 1;
    Inventory().GetInvenData(tank)->isGain = true;
    // Pieces and price are read while the tank is still at level 1. After the tap they would have
    // to be compared with what the upgrade has already taken.
    const int pieces = Inventory().GetNextLevelPiece(tank);
    const std::int64_t price = Inventory().GetNextLevelPrice(tank);
    // Three pieces and 10 gold more than needed are given, so the remainders checked below prove
    // that exactly the price was taken and the rest was kept.
    Inventory().GainTankPiece(tank, pieces + 3);
    SaveData::baseData->curGold = price + 10;
    Tap(ListSlot(tank).slot);
    Tap(page->levelUp);

    const InvenTankData& entry = *Inventory().GetInvenData(tank);
    EXPECT_EQ(entry.level, 2);
    EXPECT_EQ(entry.remainPiece, 3);
    EXPECT_EQ(SaveData::baseData->curGold, 10);
    ASSERT_TRUE(Shown(page->goLevelUP));
    EXPECT_EQ(page->text_beforeLevel->GetText(), "LV.1");
    EXPECT_EQ(page->text_curLevel->GetText(), "LV.2");
    const TankBaseData& bow = *Table().GetTankData(tank);
    const std::string line = page->text_levelupSkillInfo->GetText();
    EXPECT_NE(line.find(" >> <color=#13D12D>"), std::string::npos) << line;
    // Both attack values come from the table by level, not from the page, so the line is checked
    // against independent numbers.
    const int before = Table().GetTankBaseDataOfLevel(tank, 1)->baseAttack;
    const int after = Table().GetTankBaseDataOfLevel(tank, 2)->baseAttack;
    EXPECT_EQ(page->text_levelupAttackInfo->GetText(),
              std::to_string(before) + " >> <color=#13D12D>" + std::to_string(after) + "</color>");
    EXPECT_GT(after, before);
    EXPECT_NE(page->text_Skill->GetText(), "");
    (void)bow;
    Tap(page->confirm_LevelUp);
    EXPECT_FALSE(Shown(page->goLevelUP));
}

}  // namespace
}  // namespace popuptest
