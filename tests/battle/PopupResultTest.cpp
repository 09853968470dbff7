/*
 * Plays battles to their end and checks the result popup: the rewards granted, the save, the
 * experience bar with its level-ups, and the ways out by claim, retry or back key. Win notes the
 * balances just before the battle ends, and later checks add the expected rewards to them. The
 * rewards are already granted when the popup opens, but the save is still running then, so tests
 * call WaitSaved before they read the outcome. Table changes go in through the callback of
 * StartBattle, ahead of the end of the battle that uses them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ui/Popup_CommonReward.h"
#include "ui/Utils.h"
#include "BattleEndFixture.h"
#include "battle/popups/Popup_Levelup.h"
#include "battle/popups/RewardItem_Horizontal.h"
#include "ui/StageRewardItem.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "ui/CommonButton.h"

namespace battleend {
namespace {

using ITEM_TYPE = ConstValue::ITEM_TYPE;

// Gives the live tables, not a copy: what a test writes through this reference is what the battle
// then reads.
DataTable& Tables() { return *TableController::instance->dataTable; }

// Chapter 1's extra rewards always come, in known amounts: 3 pieces and 2 gems.
void SureExtras() {
    // The row is dereferenced without a check, so chapter 1 must be in the table.
    RewardPerWaveData& row = *Tables().dic_RewardPerWaveData.Find(1);
    // A probability of 1 removes the chance of getting nothing, and equal minimum and maximum
    // values fix the amount.
    row.pieceProb = 1;
    row.pieceValueMin = row.pieceValueMax = 3;
    row.redgemProb = 1;
    row.redgemValueMin = row.redgemValueMax = 2;
}

// Adds up the pieces of all tanks, because a reward may fall on any of them and only the total can
// be foretold.
std::int64_t Pieces() {
    std::int64_t total = 0;
    for (const auto& [index, tank] : SaveData::invenData->tanklist) total += tank.remainPiece;
    return total;
}

// Pieces can fill several entries of the list, one for each tank that got some, so they are added
// up: entries of 1 and 2 give 3. A type that is not in the list gives 0.
std::int64_t Sum(const std::vector<RewardItem>& list, ITEM_TYPE type) {
    std::int64_t total = 0;
    for (const RewardItem& r : list)
        if (r.type == type) total += r.value;
    return total;
}

// The four fields are the starting point for the comparisons. Win fills them; a test that does not
// call it finds zeros.
struct PopupResultTest : BattleEndFixture {
    std::int64_t gold0 = 0;
    int gems0 = 0;
    std::int64_t pieces0 = 0;
    int earned = 0;

    // Earns the gold of `kills` monsters, then wins; returns the result popup as it opens.
    Popup_Result& Win(int kills) {
        KillMonsters(kills);
        // The order matters: the gold is complete only after the kills, and the balances must be
        // read before EndBattle, which adds the rewards to them.
        earned = Game().totalGainGold();
        gold0 = Base().curGold;
        gems0 = Base().curGem;
        pieces0 = Pieces();
        EndBattle(true);
        return WaitForResult();
    }
    Popup_Result& WaitForResult() {
        EXPECT_TRUE(RunUntil([this] { return IsOpen(E_POPUP::Result); }, 180));
        auto* result = OpenPopup<Popup_Result>(E_POPUP::Result);
        // Callers get a reference and could not be told of a missing popup in any other way.
        if (!result) throw std::runtime_error("no result popup");
        return *result;
    }
    void WaitSaved(Popup_Result& result) {
        // The save is waited for first, since the outcome is shown only after it. A level-up popup
        // would hold the second wait until it is closed, so tests with level-ups handle those
        // themselves.
        ASSERT_TRUE(RunUntil([&] { return !result.isNetworking; }, 120));
        ASSERT_TRUE(RunUntil([&] { return !result.IsGainingExp(); }, 180));
    }
    // Slots count from 1 while the reward list counts from 0, so entry i of the list stands in
    // slot i + 1.
    std::string SlotCount(Popup_Result& result, int number) {
        return TextOf(result, "Context/Reward/grid/rewarditem_" + std::to_string(number) + "/count");
    }
    // The path must lead to an object that carries a CommonButton, as the component is
    // dereferenced unchecked.
    CustomUI::CommonButton& Button(Popup_Result& result, const char* path) {
        return *Part(result, path).GetComponent<CustomUI::CommonButton>();
    }
    // Claims, leaves for the lobby, and starts the game again on the same records.
    void ClaimAndRestart(Popup_Result& result) {
        Click(result, Popup_Result::kClaimPath);
        ASSERT_TRUE(RunUntil([this] { return Eng().Scenes().Active()->Name() == "WorldScene"; }, 600));
        // The old game is destroyed before the new one is made. With the assignment alone,
        // make_unique would build the second game while the first was still alive on the same
        // folder.
        app.reset();
        // The folder is the same as before, so the new game starts from the records that the first
        // one stored.
        app = std::make_unique<GameApp>(GameOptions{folder.Path(), BRASSHOLD_SOURCE_DIR "/assets", 12, true});
        app->Boot();
        // The controller may not exist in the first frames, so the pointer is tested before it is
        // asked about the sign-in.
        ASSERT_TRUE(RunUntil([] { return LoginController::instance && LoginController::instance->IsSignedIn(); }, 1200));
    }
};

TEST_F(PopupResultTest, AVictoryGrantsItsRollsSavesThemAndShowsTheOutcome) {
    StartBattle(false, SureExtras);
    Popup_Result& result = Win(3);
    // Without any gold the comparisons below would hold even if nothing had been granted.
    ASSERT_GT(earned, 0);
    EXPECT_TRUE(result.isNetworking) << "the outcome waits for the save";
    EXPECT_FALSE(Part(result, Popup_Result::kSuccessPath).ActiveSelf());

    // Gold first, then the pieces spread over tanks, then the gems; all granted at once.
    const std::vector<RewardItem>& list = result.rewardList();
    // The three pieces may fall on one tank or on several, so the length is not fixed; the test
    // relies only on the first entry, the last entry and the sum of the pieces.
    ASSERT_GE(list.size(), 3u);
    // Gold and gems carry -1 in the place where a piece carries the index of its tank.
    EXPECT_EQ(list.front(), RewardItem(ITEM_TYPE::GOLD, -1, earned));
    EXPECT_EQ(list.back(), RewardItem(ITEM_TYPE::REDJAM, -1, 2));
    EXPECT_EQ(Sum(list, ITEM_TYPE::PIECE), 3);
    EXPECT_EQ(Base().curGold, gold0 + earned);
    EXPECT_EQ(Base().curGem, gems0 + 2);
    EXPECT_EQ(Pieces(), pieces0 + 3);

    WaitSaved(result);
    // The cleared flags show that no change to the base data or the inventory is left unsaved.
    EXPECT_FALSE(Base().bBasedataChanged);
    EXPECT_FALSE(SaveData::invenData->bInvendataChanged);
    EXPECT_TRUE(Part(result, Popup_Result::kSuccessPath).ActiveSelf());
    EXPECT_FALSE(Part(result, Popup_Result::kFailPath).ActiveSelf());
    EXPECT_EQ(TextOf(result, Popup_Result::kChapterPath), "Chapter 01");
    const GameController::BattleResult& r = Game().result();
    EXPECT_EQ(TextOf(result, Popup_Result::kWavePath),
              "Wave " + std::to_string(r.wave) + "/" + std::to_string(r.maxWave));
    EXPECT_EQ(TextOf(result, Popup_Result::kLevelPath), "1");
    // Three kills brought 3 experience, and level 1 needs 100, so the slider stands at 3 / 100 =
    // 0.03.
    EXPECT_EQ(TextOf(result, Popup_Result::kExpValuePath), "3/100");
    EXPECT_NEAR(Part(result, Popup_Result::kExpSliderPath).GetComponent<engine::Slider>()->Value(), 0.03f, 1e-4f);

    // The five slots: gold, the pieces, the gems, then empty ones.
    EXPECT_EQ(SlotCount(result, 1), std::to_string(earned));
    EXPECT_EQ(Part(result, "Context/Reward/grid/rewarditem_1/icon").GetComponent<engine::Image>()->SpriteName(),
              "common_icon_gold");
    // Pieces spread over three tanks make 1 + 3 + 1 = 5 entries and fill the last slot, so it is
    // checked only when the list is shorter.
    if (list.size() < 5) {
        EXPECT_EQ(SlotCount(result, 5), "");
        EXPECT_TRUE(Part(result, "Context/Reward/grid/rewarditem_5/none").ActiveSelf());
    }
    EXPECT_TRUE(Button(result, Popup_Result::kClaimTwicePath).IsClickable());

    // The claim leads to the lobby; the rewards are in the stored records.
    const std::int64_t gold = Base().curGold;
    ClaimAndRestart(result);
    EXPECT_EQ(Base().curGold, gold);
    EXPECT_EQ(Base().curGem, gems0 + 2);
}

TEST_F(PopupResultTest, AWatchedVideoGrantsTheRewardsTwiceAndListsThemDoubled) {
    StartBattle(false, SureExtras);
    Popup_Result& result = Win(3);
    WaitSaved(result);
    // A copy is needed, because the popup's own list is doubled below and the old values would be
    // lost.
    const std::vector<RewardItem> once = result.rewardList();

    Click(result, Popup_Result::kClaimTwicePath);
    WatchVideo();
    // The video adds the rewards a second time to those granted at the end of the battle: 2 + 2 =
    // 4 gems and 3 + 3 = 6 pieces.
    EXPECT_EQ(Base().curGold, gold0 + 2 * earned);
    EXPECT_EQ(Base().curGem, gems0 + 4);
    EXPECT_EQ(Pieces(), pieces0 + 6);
    ASSERT_EQ(result.rewardList().size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(result.rewardList()[i].type, once[i].type);
        EXPECT_EQ(result.rewardList()[i].value, 2 * once[i].value) << "entry " << i;
    }
    EXPECT_EQ(SlotCount(result, 1), std::to_string(2 * earned));
    // The gems come last in the list, so its size is also the number of their slot; 2 gems doubled
    // make 4.
    EXPECT_EQ(SlotCount(result, static_cast<int>(once.size())), "4");
    // The doubled list shows on top once more, as a result: nothing is granted a third time.
    Step(2);
    // The cast gives null both when no popup is open and when another kind is on top, so one
    // assertion covers the two cases.
    auto* shown = dynamic_cast<Popup_CommonReward*>(PopupController::instance->CurPopupOpen());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->SlotCount(), once.size());
    EXPECT_EQ(Base().curGold, gold0 + 2 * earned);
    Click(shown->confirm->Owner());
    Step(10);
    EXPECT_NE(PopupController::instance->CurPopupOpen(), shown);

    // Once only.
    EXPECT_FALSE(Button(result, Popup_Result::kClaimTwicePath).IsClickable());
    // A press on the used button must not start another video.
    Click(result, Popup_Result::kClaimTwicePath);
    Step(3);
    EXPECT_EQ(Video(), nullptr);

    ClaimAndRestart(result);
    EXPECT_EQ(Base().curGold, gold0 + 2 * earned);
    EXPECT_EQ(Base().curGem, gems0 + 4);
}

TEST_F(PopupResultTest, TheDoubleRewardNeedsASavedResultAndAWatchedVideo) {
    StartBattle(false, SureExtras);
    Popup_Result& result = Win(2);
    // Makes sure that the press below really falls into the time of saving.
    ASSERT_TRUE(result.isNetworking);
    Click(result, Popup_Result::kClaimTwicePath);
    EXPECT_TRUE(IsOpen(E_POPUP::Warning)) << "pressed while saving: the message, no video";
    EXPECT_EQ(Video(), nullptr);
    WaitSaved(result);
    // The message goes by itself; the next press waits until it no longer lies over the result.
    ASSERT_TRUE(RunUntil([this] { return !IsOpen(E_POPUP::Warning); }, 180));

    // A video closed early grants nothing, and the button may be tried again.
    Click(result, Popup_Result::kClaimTwicePath);
    SkipVideo();
    Step(3);
    EXPECT_EQ(Base().curGold, gold0 + earned);
    EXPECT_EQ(Base().curGem, gems0 + 2);
    // The first entry is the gold, and its single amount shows that the list was not doubled
    // either.
    EXPECT_EQ(result.rewardList().front().value, earned);
    EXPECT_TRUE(Button(result, Popup_Result::kClaimTwicePath).IsClickable());
    // Neither the press during the save nor the closed video used up the one doubling.
    Click(result, Popup_Result::kClaimTwicePath);
    WatchVideo();
    EXPECT_EQ(Base().curGold, gold0 + 2 * earned);
}

TEST_F(PopupResultTest, NoVideoReadyShowsTheMessageAndGrantsNothing) {
    StartBattle(true, SureExtras);
    Popup_Result& result = Win(1);
    // With the save finished, the message below can only come from the missing video.
    WaitSaved(result);
    Click(result, Popup_Result::kClaimTwicePath);
    EXPECT_TRUE(IsOpen(E_POPUP::Warning));
    ASSERT_TRUE(RunUntil([this] { return !IsOpen(E_POPUP::Warning); }, 180));
    EXPECT_EQ(Base().curGold, gold0 + earned);
    EXPECT_EQ(Top(), &result);
    EXPECT_TRUE(Button(result, Popup_Result::kClaimTwicePath).IsClickable());
}

TEST_F(PopupResultTest, TwoLevelUpsOpenTheLevelUpPopupTwiceAndTheBarWaitsForEach) {
    // Levels 1 and 2 need 1 and 2 experience: three kills reach level 3 with nothing over.
    StartBattle(false, [] {
        // Written before the battle, because the experience is turned into levels as the battle
        // ends.
        Tables().dic_LevelData.Find(1)->userExp = 1;
        Tables().dic_LevelData.Find(2)->userExp = 2;
    });
    const LevelData& two = *Tables().dic_LevelData.Find(2);
    const LevelData& three = *Tables().dic_LevelData.Find(3);
    Popup_Result& result = Win(3);
    ASSERT_EQ(Game().result().getExp, 3);
    // The battle's end granted both levels' rewards with the experience.
    EXPECT_EQ(Base().userLevel, 3);
    EXPECT_EQ(Base().curGold, gold0 + two.levelUpGold + three.levelUpGold + earned);

    // The order is part of the check: the popup for level 2 has to come, and be closed, before the
    // one for level 3.
    for (const LevelData* level : {&two, &three}) {
        SCOPED_TRACE(level->level);
        ASSERT_TRUE(RunUntil([this] { return IsOpen(E_POPUP::Levelup); }, 180));
        auto& levelup = *OpenPopup<Popup_Levelup>(E_POPUP::Levelup);
        EXPECT_EQ(Top(), &levelup);
        EXPECT_EQ(TextOf(levelup, Popup_Levelup::kLevelPath), std::to_string(level->level));
        EXPECT_EQ(TextOf(levelup, "Context/RewardItemGrid/RewardItem_0/REWORD"), "+" + CustomUtils::Utils::GetCommaFormat(level->levelUpGold));
        EXPECT_EQ(TextOf(levelup, "Context/RewardItemGrid/RewardItem_1/REWORD"), "+" + CustomUtils::Utils::GetCommaFormat(level->levelUpGem));
        // The result behind the popup already shows the level that was just reached.
        EXPECT_EQ(TextOf(result, Popup_Result::kLevelPath), std::to_string(level->level));

        // The bar stands while the popup is open.
        const std::string exp = TextOf(result, Popup_Result::kExpValuePath);
        // A full second would let the bar move visibly if the open popup did not hold it.
        RunFor(1);
        EXPECT_TRUE(IsOpen(E_POPUP::Levelup));
        EXPECT_TRUE(result.IsLevelupPopupOpen());
        EXPECT_EQ(TextOf(result, Popup_Result::kExpValuePath), exp);
        // Only the level-up takes presses meanwhile.
        Click(result, Popup_Result::kClaimPath);
        // The result stays open, so the press on its claim button had no effect.
        EXPECT_TRUE(IsOpen(E_POPUP::Result));
        Click(levelup, Popup_Levelup::kClosePath);
        EXPECT_FALSE(IsOpen(E_POPUP::Levelup));
    }
    ASSERT_TRUE(RunUntil([&] { return !result.IsGainingExp(); }, 180));
    EXPECT_FALSE(IsOpen(E_POPUP::Levelup));
    // The experience is used up, 3 - 1 - 2 = 0, and the second number is now what level 3 asks
    // for.
    EXPECT_EQ(TextOf(result, Popup_Result::kExpValuePath), "0/" + std::to_string(three.userExp));
    EXPECT_EQ(TextOf(result, Popup_Result::kLevelPath), "3");
    // The block is back beneath the result, which takes presses again.
    Click(result, Popup_Result::kClaimPath);
    ASSERT_TRUE(RunUntil([this] { return Eng().Scenes().Active()->Name() == "WorldScene"; }, 600));
}

TEST_F(PopupResultTest, ADefeatWithoutGoldListsNothingAndTheRetryPaysFuel) {
    StartBattle();
    const int fuel = Base().curFuel;
    EndBattle(false);
    ASSERT_TRUE(RunUntil([this] { return IsOpen(E_POPUP::Continue); }, 180));
    // Only a press by path is needed here, so the base type will do. Closing the offer refuses it
    // and brings the result.
    Click(*OpenPopup<PopupBase>(E_POPUP::Continue), Popup_Continue::kCloseButtonPath);
    Popup_Result& result = WaitForResult();
    WaitSaved(result);
    EXPECT_TRUE(Part(result, Popup_Result::kFailPath).ActiveSelf());
    EXPECT_TRUE(result.rewardList().empty());
    // An empty list leaves nothing to double, so the button is off from the start.
    EXPECT_FALSE(Button(result, Popup_Result::kClaimTwicePath).IsClickable());
    // The bound is included because the slots are numbered from 1.
    for (int i = 1; i <= Popup_Result::REWARD_ITEM_MAX; ++i) {
        EXPECT_TRUE(Part(result, "Context/Reward/grid/rewarditem_" + std::to_string(i) + "/none").ActiveSelf()) << i;
    }

    Click(result, Popup_Result::kRetryPath);
    ASSERT_TRUE(RunUntil([this] { return !IsOpen(E_POPUP::Result); }, 120));
    EXPECT_EQ(Base().curFuel, fuel - ConstValue::FUEL_VALUE_PER_STAGE);
    EXPECT_FALSE(Base().bBasedataChanged) << "the fuel payment is saved";
    ASSERT_TRUE(RunUntil([this] { return Game().gameState() == State::E_PLAY; }, 600));
    // Spent or gained points do not carry over; the retry begins with the starting amount.
    EXPECT_EQ(Game().spPoint(), ConstValue::START_SP);
    EXPECT_FALSE(Game().bFinished());
    EXPECT_FALSE(Game().bAskContinue) << "the new battle has its own offer";
    // The retry starts over in the battle scene and does not pass through the lobby.
    EXPECT_EQ(Eng().Scenes().Active()->Name(), "MainScene");
}

TEST_F(PopupResultTest, RetryWithoutEnoughFuelShowsTheWarningAndKeepsTheResult) {
    // SetFuel takes a difference as its first argument: from 30 it would be -27, which leaves 3.
    // That is too little for a retry.
    StartBattle(false, [] { SaveData::baseData->SetFuel(3 - SaveData::baseData->curFuel, false); });
    ASSERT_EQ(Base().curFuel, 3);
    Popup_Result& result = Win(1);
    WaitSaved(result);
    Click(result, Popup_Result::kRetryPath);
    EXPECT_TRUE(IsOpen(E_POPUP::Warning));
    ASSERT_TRUE(RunUntil([this] { return !IsOpen(E_POPUP::Warning); }, 180));
    Step(2);
    EXPECT_EQ(Base().curFuel, 3);
    // The fuel shop opens above the result; once it is closed the result is on top again.
    ASSERT_TRUE(IsOpen(E_POPUP::FuelShop));
    // The shop is closed directly and not by a press, since only the return to the result matters
    // here.
    PopupController::instance->GetPopupBase(E_POPUP::FuelShop)->ClosePopup(false, {}, false);
    Step(2);
    EXPECT_EQ(Top(), &result);
    // The failed retry leaves the won battle in its final state.
    EXPECT_EQ(Game().gameState(), State::E_SUC);
    // The popup still takes presses: the claim leads to the lobby.
    Click(result, Popup_Result::kClaimPath);
    ASSERT_TRUE(RunUntil([this] { return Eng().Scenes().Active()->Name() == "WorldScene"; }, 600));
}

TEST_F(PopupResultTest, TheBackKeyLeavesForTheLobby) {
    StartBattle();
    Popup_Result& result = Win(1);
    WaitSaved(result);
    Eng().Keys().PressKey(engine::KeyCode::Escape);
    Step();
    // The popup is gone after one frame, while the scene needs longer to change.
    EXPECT_FALSE(IsOpen(E_POPUP::Result));
    ASSERT_TRUE(RunUntil([this] { return Eng().Scenes().Active()->Name() == "WorldScene"; }, 600));
}

}  // namespace
}  // namespace battleend

namespace battleend {
namespace {

TEST_F(PopupResultTest, RewardSlotsShowEachKindWithItsIconAndCount) {
    StartBattle();
    // -1 stands for not found. The loop has no break, so the tests for a negative value keep the
    // first match of each kind.
    int owned = -1, missing = -1;
    for (const auto& [index, tank] : SaveData::invenData->tanklist) {
        if (tank.isGain && owned < 0) owned = index;
        if (!tank.isGain && missing < 0) missing = index;
    }
    // Both an owned and a missing tank are needed, because the two get different pictures.
    ASSERT_GE(owned, 0);
    ASSERT_GE(missing, 0);
    // Pictures of whole tanks are named by tankindex, those of pieces by the index in the
    // inventory list.
    const std::string ownedChar = std::to_string(Tables().GetTankData(owned)->tankindex);
    const std::string missingChar = std::to_string(Tables().GetTankData(missing)->tankindex);
    char ownedPiece[32];
    // The number is padded to two digits, so index 7 gives common_icon_piece07. The pieces of a
    // missing tank use the plain number instead.
    std::snprintf(ownedPiece, sizeof ownedPiece, "common_icon_piece%02d", owned);
    struct Case {
        RewardItem item;
        std::string atlas, sprite, count;
    } cases[] = {
        {{ITEM_TYPE::GOLD, -1, 12345}, "CommonUIAtlas", "common_icon_gold", "12k"},
        {{ITEM_TYPE::GOLD, -1, 5688}, "CommonUIAtlas", "common_icon_gold", "5,688"},
        {{ITEM_TYPE::REDJAM, -1, 2}, "CommonUIAtlas", "common_icon_gem", "2"},
        {{ITEM_TYPE::REDJAM, -1, 1500}, "CommonUIAtlas", "common_icon_gem", "1,500"},
        {{ITEM_TYPE::FUEL, -1, 5}, "CommonUIAtlas", "common_icon_energy", "5"},
        {{ITEM_TYPE::PIECE, owned, 3}, "CommonUIAtlas", ownedPiece, "3"},
        {{ITEM_TYPE::PIECE, missing, 3}, "CommonUIAtlas", "icon_shadowpiece_" + std::to_string(missing), "3"},
        {{ITEM_TYPE::TANK, owned, 1}, "CommonCharacters", "char_" + ownedChar, "1"},
        {{ITEM_TYPE::TANK, missing, 1}, "CommonUIAtlas", "shadow_" + missingChar, "1"},
        {{ITEM_TYPE::RANDOM_PIECE, 2, 4}, "CommonUIAtlas", "common_icon_piece", "4"},
        {{ITEM_TYPE::GOLD, -1, 0}, "CommonUIAtlas", "common_icon_gold", ""},
    };
    // The amounts cover the forms of the count: 5688 is written in full with a comma, 12345 is cut
    // to 12k with the rest dropped, and zero leaves the text empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        const engine::AtlasSprite icon = StageRewardItem::IconOf(c.item);
        EXPECT_EQ(icon.atlas, c.atlas);
        EXPECT_EQ(icon.name, c.sprite);
        EXPECT_EQ(StageRewardItem::CountText(c.item), c.count);
    }

    // A level-up line writes its amount with one sign.
    auto* levelup = Popups().GetPopup<Popup_Levelup>(E_POPUP::Levelup);
    ASSERT_NE(levelup, nullptr);
    auto& line = *Part(*levelup, "Context/RewardItemGrid/RewardItem_1").GetComponent<RewardItem_Horizontal>();
    // Positive amounts get a plus in front, while negative ones keep the minus they already have:
    // -12000 becomes -12,000.
    const std::pair<std::int64_t, std::string> amounts[] = {{300, "+300"}, {1500, "+1,500"}, {0, "-0"}, {-5, "-5"}, {-12000, "-12,000"}};
    for (const auto& [amount, text] : amounts) {
        line.SetReward(ITEM_TYPE::REDJAM, amount);
        EXPECT_EQ(line.AmountText()->GetText(), text);
    }
    EXPECT_EQ(line.ItemImage()->SpriteName(), "common_icon_gem");
    // The gem picture is still set from the loop, which shows that this call left it alone.
    line.SetReward(ITEM_TYPE::FUEL, 1);
    EXPECT_EQ(line.ItemImage()->SpriteName(), "common_icon_gem") << "other kinds keep the picture";
}

}  // namespace
}  // namespace battleend
