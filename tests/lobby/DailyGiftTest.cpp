/*
 * The daily gift popup is driven in a headless game: the tests move a wall clock, tap elements by
 * path and compare the seven slots with the save data. In that data dailyGiftClaim counts the days
 * taken in the current cycle, and dailyGiftNextTime says when the next one opens. A claim swaps
 * the gift popup for the reward popup, which has to be closed before the lobby button is tapped
 * again. Tests that need a later day write both fields first and open the popup afterwards.
 */
#include <gtest/gtest.h>

#include "LobbyFixture.h"

#include <chrono>
#include <numeric>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/ShiftedClock.h"
#include "engine/ui/Image.h"
#include "lobby/DailyGiftSlot.h"
#include "lobby/Popup_DailyReward.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "ui/Popup_CommonReward.h"
#include "ui/Utils.h"

namespace lobbytest {
namespace {

using State = DailyGiftSlot::State;

// The pieces of every kind together: a random draw's total, whichever kinds it hit.
int AllPieces() {
    // Summed over all tanks because a draw may spread its pieces over several kinds; only the
    // total can be predicted.
    int sum = 0;
    for (const auto& [index, tank] : SaveData::invenData->tanklist) sum += tank.remainPiece;
    return sum;
}

// A returning player in the lobby, on a wall clock the test moves on.
struct DailyGiftTest : LobbyFixture {
    engine::ShiftedClock wall;
    // Must be set before Boot, which the tests call once the fixture is built.
    DailyGiftTest() { clock = &wall; }
    // Members of this struct are destroyed before those of its base, so wall would go before app.
    // Resetting app here ends the game while the clock still exists.
    ~DailyGiftTest() override { app.reset(); }  // the game reads the clock to its end

    // Null when another popup, or none, is the current one. States() then returns an empty list,
    // which never equals the seven entries of Expect().
    Popup_DailyReward* Gift() { return dynamic_cast<Popup_DailyReward*>(PopupController::instance->CurPopupOpen()); }
    std::vector<State> States() {
        std::vector<State> states;
        if (Popup_DailyReward* gift = Gift())
            for (auto& slot : gift->slot) states.push_back(slot ? slot->state() : State::None);
        return states;
    }
    // Builds the expected row: Expect(1, State::Time) is Clear, Time, then five None. With clear
    // at 7, next is unused.
    static std::vector<State> Expect(int clear, State next) {
        std::vector<State> s(7, State::None);
        for (int i = 0; i < clear; ++i) s[static_cast<std::size_t>(i)] = State::Clear;
        if (clear < 7) s[static_cast<std::size_t>(clear)] = next;
        return s;
    }
    void Advance(std::int64_t ticks) {
        // A tick is 100 ns, so 10,000 ticks make a millisecond; a smaller remainder is dropped.
        // The frames run afterwards let the game notice the new time.
        wall.Advance(std::chrono::milliseconds(ticks / 10'000));
        app->RunHeadless(3);
    }
    std::int64_t UntilNextGift() { return SaveData::baseData->dailyGiftNextTime - CustomUtils::Utils::GetServerTime(); }
    void CloseRewardPopup() {
        Tap("Popup_CommonReward/Context/confirm");
        // A fatal failure here leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(RunUntil([this] { return !IsOpen(E_POPUP::CommonReward); }, 120));
    }
};

TEST_F(DailyGiftTest, AGiftClaimedTodayCountsDownToServerMidnightAndIsClaimableThen) {
    Boot(true);
    EnterLobby(true);
    ASSERT_TRUE(WaitOpen(E_POPUP::DailyReward, 30)) << "a new player's first gift is ready at once";
    EXPECT_EQ(States(), Expect(0, State::Claim));
    EXPECT_TRUE(Shown("button_dailygift/goDailyGiftNoti"));
    EXPECT_EQ(TextOf("slot1/text_day"), "Day 1");

    // Day 1 of the shipped table: 10 fuel and 5,000 gold.
    const BaseData& base = *SaveData::baseData;
    // Copies of the amounts before the claim, since base refers to the live save data and changes
    // with it.
    const std::int64_t gold = base.curGold;
    const int fuel = base.curFuel;
    Tap("slot1/goClaim");
    ASSERT_TRUE(WaitOpen(E_POPUP::CommonReward, 120));
    EXPECT_FALSE(IsOpen(E_POPUP::DailyReward));
    EXPECT_EQ(TextOf("Popup_CommonReward/Context/text_title"), "DAILY GIFT");
    EXPECT_EQ(base.curGold, gold + 5000);
    EXPECT_EQ(base.curFuel, fuel + 10);
    EXPECT_EQ(base.dailyGiftClaim, 1);
    EXPECT_EQ(base.dailyGiftNextTime, ServerClock::Shared().NextMidnight());
    EXPECT_FALSE(Shown("button_dailygift/goDailyGiftNoti"));
    CloseRewardPopup();
    EXPECT_FALSE(base.bBasedataChanged) << "the claim is saved when its reward popup closes";

    // Reopened: day 1 taken, day 2 counting down; a claim now hands out nothing.
    Tap("button_dailygift");
    ASSERT_TRUE(WaitOpen(E_POPUP::DailyReward, 30));
    EXPECT_EQ(States(), Expect(1, State::Time));
    EXPECT_TRUE(Shown("slot2/goTime"));
    EXPECT_FALSE(TextOf("slot2/goTime/text_time").empty());
    // Called directly, past the buttons, to show that the claim itself refuses while the countdown
    // runs.
    EXPECT_FALSE(Popup_DailyReward::Claim());
    EXPECT_EQ(base.dailyGiftClaim, 1);
    EXPECT_EQ(base.curGold, gold + 5000);

    // A minute before midnight it still counts down; past midnight the slot turns by itself.
    Advance(UntilNextGift() - TimeTicks::kPerMinute);
    EXPECT_EQ(States(), Expect(1, State::Time));
    EXPECT_FALSE(Shown("button_dailygift/goDailyGiftNoti"));
    // From one minute before midnight to one minute after it. The popup stays open throughout, so
    // the slot has to change without being rebuilt by a reopen.
    Advance(2 * TimeTicks::kPerMinute);
    EXPECT_EQ(States(), Expect(1, State::Claim));
    EXPECT_TRUE(Shown("slot2/goClaim"));
    Tap("slot2/goClaim");
    ASSERT_TRUE(WaitOpen(E_POPUP::CommonReward, 120));
    EXPECT_EQ(base.dailyGiftClaim, 2);
    CloseRewardPopup();
}

TEST_F(DailyGiftTest, TheSeventhClaimStartsTheCycleAgain) {
    Boot(true);
    EnterLobby();
    BaseData& base = *SaveData::baseData;
    // Six days taken and a next time one second in the past make the seventh slot claimable
    // without playing through the week.
    base.dailyGiftClaim = 6;
    base.dailyGiftNextTime = CustomUtils::Utils::GetServerTime() - TimeTicks::kPerSecond;
    Tap("button_dailygift");
    ASSERT_TRUE(WaitOpen(E_POPUP::DailyReward, 30));
    EXPECT_EQ(States(), Expect(6, State::Claim));
    const int gems = base.curGem;
    const int pieces = AllPieces();
    Tap("slot7/goClaim");
    ASSERT_TRUE(WaitOpen(E_POPUP::CommonReward, 120));
    // Day 7: 200 gems, 20,000 gold and 30 random pieces.
    EXPECT_EQ(base.dailyGiftClaim, 0);
    EXPECT_EQ(base.curGem, gems + 200);
    EXPECT_EQ(AllPieces(), pieces + 30);
    CloseRewardPopup();
    Tap("button_dailygift");
    ASSERT_TRUE(WaitOpen(E_POPUP::DailyReward, 30));
    // The count has wrapped from 6 to 0 instead of reaching 7, but the wait for midnight applies
    // as after any other claim.
    EXPECT_EQ(States(), Expect(0, State::Time)) << "day 1 again, from the next midnight";
}

TEST_F(DailyGiftTest, DaysThreeAndFiveGiveTheirTankUntilItIsOwned) {
    struct Case {
        int day;
        int tank;
        bool owned;
        int pieces;  // the shipped row's random pieces
    };
    // The day column picks the slot: day 3 goes with DAY_5_CHAR and day 5 with DAY_7_CHAR. Each
    // pair runs once without the tank and once with it.
    const Case cases[] = {
        {3, ConstValue::DAY_5_CHAR, false, 15},
        {3, ConstValue::DAY_5_CHAR, true, 15},
        {5, ConstValue::DAY_7_CHAR, false, 20},
        {5, ConstValue::DAY_7_CHAR, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day) + (c.owned ? " owned" : " not owned"));
        Boot(true);
        EnterLobby();
        InvenData& inven = *SaveData::invenData;
        // Owned only once the lobby has shown the gift (and changed the row) without it.
        if (c.owned) inven.GainTank(c.tank);
        ASSERT_EQ(inven.GetInvenData(c.tank)->isGain, c.owned);

        BaseData& base = *SaveData::baseData;
        // One day fewer than the case's day is taken, so for day 3 the count is 2 and slot 3 is
        // next.
        base.dailyGiftClaim = c.day - 1;
        base.dailyGiftNextTime = CustomUtils::Utils::GetServerTime() - TimeTicks::kPerSecond;
        Tap("button_dailygift");
        ASSERT_TRUE(WaitOpen(E_POPUP::DailyReward, 30));
        const std::string slot = "slot" + std::to_string(c.day);
        // The day's last group shows the tank or the random pieces.
        const int tankIndex = TableController::instance->dataTable->GetTankData(c.tank)->tankindex;
        bool tankShown = false, piecesShown = false;
        // A day may have fewer than three gift groups, so missing ones are skipped. The sprite
        // name tells a tank's shadow from the random pieces.
        for (int k = 0; k < 3; ++k) {
            engine::SceneObject* group = Find(slot + "/go_Gift" + std::to_string(k));
            if (!group) continue;
            const std::string sprite = group->FindChild("img_gift")->GetComponent<engine::Image>()->GetSprite().name;
            tankShown = tankShown || sprite == "shadow_" + std::to_string(tankIndex);
            piecesShown = piecesShown || sprite == "common_icon_piece";
        }
        EXPECT_EQ(tankShown, !c.owned);
        EXPECT_EQ(piecesShown, c.owned);

        // Read after GainTank, so whatever that call did to the pieces is not counted as part of
        // the gift.
        const int pieces = AllPieces();
        Tap(slot + "/goClaim");
        ASSERT_TRUE(WaitOpen(E_POPUP::CommonReward, 120));
        EXPECT_EQ(base.dailyGiftClaim, c.day);
        EXPECT_TRUE(inven.GetInvenData(c.tank)->isGain);
        // The tank replaces the random pieces: a player without it gains the tank and 0 pieces,
        // while an owner gets the row's 15 or 20.
        EXPECT_EQ(AllPieces() - pieces, c.owned ? c.pieces : 0);
        CloseRewardPopup();
    }
}

}  // namespace
}  // namespace lobbytest
