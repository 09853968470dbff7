/*
 * Plays the battle screen through a BattleDriver, which presses what a player would, and compares
 * the HUD's texts, sprites and tags with the battle controller's own numbers. A test enters with a
 * wave script, asks the driver for an action, lets it settle and only then checks. Covered are
 * tank prices and refunds, the driver's counted grid read, reinforcement and retry, lack of SP,
 * the speed and pause buttons, the start banner and the boss display. Scripts with late monsters
 * keep kills from paying SP in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BattleSceneFixture.h"
#include "battle/bots/BattleDriver.h"
#include "battle/enemies/EnemyTank.h"
#include "battle/hud/TankCountInfoUI.h"
#include "battle/hud/TankUpgradeButton.h"
#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/MyTankParent.h"
#include "battle/tanks/TankBlock.h"
#include "battle/tanks/TankInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Utils.h"

namespace {

using State = GameController::E_GAMESTATE;

// The battle screen played through the player's hands: the battle's only monster comes late, so
// the money moves only by what the test does.
struct BattleHudTest : BattleSceneTest {
    // Null until EnterQuiet has run. The object belongs to the active scene, so the fixture only
    // borrows it.
    BattleDriver* hands = nullptr;

    // The order matters: the wave script is set before the scene is entered, the driver needs the
    // active scene to live in, and the wait ends once the battle plays.
    void EnterQuiet(const std::string& script = "1,200,0,0\n") {
        SetChapter(script);
        Enter();
        hands = &eng.ActiveScene()->CreateRoot("Hands").AddComponent<BattleDriver>();
        ASSERT_TRUE(WaitForPlay());
    }
    // A press is spread over frames, so its effect can be read only when the driver is idle. The
    // wait is capped at 600 frames, and one more frame follows it.
    void Settle() {
        StepUntil([&] { return !hands->Busy(); }, 600);
        Step();
    }
    int TanksOnGrid() const {
        int n = 0;
        // A negative tankIndex marks a block that shows no tank.
        for (const auto& b : hands->Blocks()) n += b.tankIndex >= 0 ? 1 : 0;
        return n;
    }
    // Finds the button by the kind's table index, passing over empty entries and buttons without a
    // tank; null when the deck has no such kind.
    TankUpgradeButton* ReinforceButton(int kind) const {
        for (auto& b : Ui().reinforceButtons())
            if (b && b->tankInfo() && b->tankInfo()->tableIndex == kind) return b.Get();
        return nullptr;
    }
};

TEST_F(BattleHudTest, TankPricesFollowTheFreePurchasesAndAFullGridCostsNothing) {
    EnterQuiet();
    // Two free tanks; selling one brings the refund.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Ui().randomFeeText(), "0");
        EXPECT_TRUE(Ui().freeTagShown());
        hands->BuyRandomTank();
        Settle();
    }
    EXPECT_EQ(Game().spPoint(), ConstValue::START_SP);
    EXPECT_EQ(TanksOnGrid(), 2);
    // Takes a copy of the first occupied block, since its column and row are needed after the list
    // from Blocks() is gone.
    const BattleDriver::BlockView sold = [&] {
        for (const auto& b : hands->Blocks())
            if (b.tankIndex >= 0) return b;
        return BattleDriver::BlockView{};
    }();
    hands->SelectTank(sold.column, sold.row);
    Settle();
    EXPECT_EQ(Ui().refundButtonSprite(), UIController::EnableRefundButtonImageString);
    hands->RecycleSelected();
    Settle();
    EXPECT_EQ(TanksOnGrid(), 1);
    EXPECT_EQ(Ui().refundButtonSprite(), UIController::DisableButtonImageString);
    // Both purchases were free, so the balance is the starting sum plus one refund. It is
    // asserted, not just expected, because the running total below builds on it.
    std::int64_t sp = ConstValue::START_SP + ConstValue::REFUND_AMOUNT;
    ASSERT_EQ(Game().spPoint(), sp);

    // Then 100, 110, 120 ... the eighth costs 150.
    const int expected[] = {100, 110, 120, 130, 140, 150};
    // The fee rises by 10 with each paid tank. These six cost 750 in all, and with the two free
    // ones they make the eight purchases counted below.
    for (int fee : expected) {
        EXPECT_EQ(Game().nextTankFee(), fee);
        EXPECT_EQ(Ui().randomFeeText(), std::to_string(fee));
        EXPECT_FALSE(Ui().freeTagShown());
        EXPECT_FALSE(Ui().fullTagShown());
        hands->BuyRandomTank();
        Settle();
        sp -= fee;
        EXPECT_EQ(Game().spPoint(), sp);
    }
    EXPECT_EQ(Game().createRandomTank(), 8);
    // Buys the rest of the grid full. Seven tanks stand at this point, eight bought less one sold,
    // and the refund has to cover the remaining fees or the loop would not end.
    while (TanksOnGrid() < Grid().columnCount * Grid().rowCount) {
        hands->BuyRandomTank();
        Settle();
    }
    // No free block: the button says so, the press costs nothing and the price stays.
    EXPECT_TRUE(Ui().fullTagShown());
    const std::int64_t fee = Game().nextTankFee();
    const int bought = Game().createRandomTank();
    sp = Game().spPoint();
    hands->BuyRandomTank();
    Settle();
    EXPECT_EQ(Game().spPoint(), sp);
    EXPECT_EQ(Game().nextTankFee(), fee);
    EXPECT_EQ(Game().createRandomTank(), bought);
}

// The bot reads the grid again only when a counted change happened since its last read: after
// every kind of change, what it holds must be what a full read sees.
TEST_F(BattleHudTest, TheCountedGridReadFollowsEveryChangeOfWhatTheGridShows) {
    EnterQuiet();
    std::vector<BattleDriver::BlockView> seen;
    std::uint64_t stamp = 0;
    // A stamp of 0 stands for nothing read yet, so the first call fills the list and returns true;
    // the second finds no change and returns false.
    ASSERT_TRUE(hands->RefreshBlocksSince(seen, stamp));
    EXPECT_FALSE(hands->RefreshBlocksSince(seen, stamp));
    // Checks three things after a change: that it was noticed, that the list kept equals a full
    // read, and that asking again reports nothing new. The last one shows the stamp was brought up
    // to date.
    const auto followed = [&](const char* what) {
        EXPECT_TRUE(hands->RefreshBlocksSince(seen, stamp)) << what;
        EXPECT_EQ(seen, hands->Blocks()) << what;
        EXPECT_FALSE(hands->RefreshBlocksSince(seen, stamp)) << what;
    };
    // Looks only in the list last read, so followed must run first. -2 means no such block is
    // listed, apart from -1 for a block without a tank.
    const auto tankOn = [&](int column, int row) {
        for (const auto& b : seen)
            if (b.column == column && b.row == row) return b.tankIndex;
        return -2;
    };

    std::vector<TankBlock*> held;
    for (int i = 0; i < 2; ++i) {
        hands->BuyRandomTank();
        Settle();
        followed("a tank bought");
    }
    for (const auto& b : seen)
        if (b.tankIndex >= 0) held.push_back(Grid().GetBlock(b.column, b.row));
    // Both blocks are needed: the first loses only its tank's body, the second its holder and
    // later the block itself.
    ASSERT_EQ(held.size(), 2u);
    TankBlock& first = *held[0];
    TankBlock& second = *held[1];

    first.BossAttacked(TankBlock::BOSS_ATTACK_TYPE::E_JELLY, nullptr);
    followed("a jelly laid on a tank");
    first.ClearBossAttack();
    followed("the jelly cleared");

    // No setter runs when the objects go: their weak handles just read empty.
    ASSERT_NE(first.myTank(), nullptr);
    ASSERT_NE(first.myTank()->myTankBody(), nullptr);
    first.myTank()->myTankBody()->Owner().Destroy();
    Step();
    followed("a tank's body destroyed");
    EXPECT_EQ(tankOn(first.column(), first.row()), -1);

    ASSERT_NE(second.myTank(), nullptr);
    second.myTank()->Owner().Destroy();
    Step();
    followed("a tank's holder destroyed");
    EXPECT_EQ(tankOn(second.column(), second.row()), -1);

    // Copied before the block is destroyed, because the reference is dead afterwards and the last
    // check still needs its place.
    const int column = second.column();
    const int row = second.row();
    const std::size_t blocks = seen.size();
    second.Owner().Destroy();
    Step();
    followed("a block destroyed");
    EXPECT_EQ(seen.size(), blocks - 1);
    EXPECT_EQ(tankOn(column, row), -2);
}

TEST_F(BattleHudTest, AKindIsReinforcedThreeTimesAtMostAndARetryResetsTheCounts) {
    EnterQuiet();
    hands->BuyRandomTank();
    Settle();
    hands->BuyRandomTank();
    Settle();
    // Money for every fee: sell one of them.
    for (const auto& b : hands->Blocks())
        if (b.tankIndex >= 0) {
            hands->SelectTank(b.column, b.row);
            break;
        }
    Settle();
    hands->RecycleSelected();
    Settle();
    const int kind = hands->DeckKinds().front();
    TankUpgradeButton* button = ReinforceButton(kind);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->countText(), "0");
    EXPECT_EQ(button->feeText(), "100");
    std::int64_t sp = Game().spPoint();
    // One press more than the limit. The first three cost 100, 300 and 500, together 900; the
    // fourth must change neither the count nor the SP.
    for (int n = 0; n < 4; ++n) {
        hands->Reinforce(kind);
        Settle();
    }
    EXPECT_EQ(Game().GetTankReinforceValue(kind), 3);
    EXPECT_EQ(Game().spPoint(), sp - 100 - 300 - 500);
    EXPECT_EQ(button->countText(), "3");
    EXPECT_EQ(button->feeText(), "Max");
    EXPECT_FALSE(button->overlayShown());

    Game().OnEvent_Retry();
    // The reset is checked in the ready state, before the new battle plays and anything can be
    // earned or spent.
    ASSERT_TRUE(StepUntil([&] { return Game().gameState() == State::E_READY; }, 120));
    EXPECT_EQ(Game().GetTankReinforceValue(kind), 0);
    EXPECT_EQ(Game().spPoint(), ConstValue::START_SP);
    EXPECT_EQ(Game().createRandomTank(), 0);
    EXPECT_EQ(Game().totalGainGold(), 0);
    EXPECT_EQ(Game().totalGainExp(), 0);
    EXPECT_EQ(TanksOnGrid(), 0);
    EXPECT_EQ(button->countText(), "0");
    for (auto& count : Ui().tankCountUI()) EXPECT_EQ(count->countText(), "x0");
}

TEST_F(BattleHudTest, LackOfSpGreysTheButtonUntilAKillPaysForTheTank) {
    // A monster worth exactly the third tank's price.
    std::string monsters = *CSVReader::FolderLoader(BRASSHOLD_SOURCE_DIR "/assets")("CSV/MonsterBaseData");
    const std::string slime = "\n0,slime,36,10,9,0,0,0,0,0,0,1,10,8";
    // Guards the replacement: were the row not found, replace would be given a position past the
    // end and throw. Only the row's last value changes, from 8 to 100.
    ASSERT_NE(monsters.find(slime), std::string::npos);
    monsters.replace(monsters.find(slime), slime.size(), "\n0,slime,36,10,9,0,0,0,0,0,0,1,10,100");
    texts["CSV/MonsterBaseData"] = monsters;
    // The first monster comes at second 8 and the next at 60, so the wait below, 600 frames or ten
    // seconds, sees exactly one.
    EnterQuiet("1,8,0,0\n1,60,0,0\n");
    hands->BuyRandomTank();
    Settle();
    hands->BuyRandomTank();
    Settle();
    EXPECT_FALSE(Ui().goldLackShown());
    // The first reinforcement costs 100, which is the whole starting sum, as both tanks were free.
    // That leaves 0 SP against a third tank's price of 100.
    hands->Reinforce(hands->DeckKinds().front());
    Settle();
    EXPECT_EQ(Game().spPoint(), 0);
    EXPECT_TRUE(Ui().goldLackShown());
    EXPECT_EQ(Ui().randomButtonSprite(), UIController::DisableButtonImageString);
    // The press does nothing while the money is short.
    hands->BuyRandomTank();
    Settle();
    EXPECT_EQ(Game().createRandomTank(), 2);

    ASSERT_TRUE(StepUntil([&] { return Enemy().enemyCount() == 1; }, 10 * 60));
    // No frame runs between the kill and the checks: the SP, the button and the text must all
    // change within this call.
    Enemy().enemyList().front()->SetDead();
    EXPECT_EQ(Game().spPoint(), 100);
    EXPECT_FALSE(Ui().goldLackShown());
    EXPECT_EQ(Ui().randomButtonSprite(), UIController::EnableRandomButtonImageString);
    EXPECT_EQ(Ui().spText(), "100");
}

TEST_F(BattleHudTest, SpeedButtonAlternatesAndTheMonsterWarningStartsAtEighty) {
    EnterQuiet();
    hands->PressSpeed();
    Settle();
    EXPECT_EQ(engine::Time::TimeScale(), 2.0f);
    EXPECT_EQ(Ui().timeScaleText(), "x2");
    hands->PressSpeed();
    Settle();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Ui().timeScaleText(), "x1");

    // Crosses the threshold upwards and back down, so the warning is seen to start at 80, last
    // through 81 and stop at 79.
    const struct {
        int count;
        bool warning;
    } steps[] = {{79, false}, {80, true}, {81, true}, {80, true}, {79, false}};
    for (const auto& step : steps) {
        Ui().RefreshMonsterCount(step.count);
        Step(7);
        EXPECT_EQ(Ui().warningPlaying(), step.warning) << step.count;
        EXPECT_EQ(Ui().monsterCountText(), std::to_string(step.count) + "/100");
    }
    // The warning's end puts the shaken, reddened icon back.
    engine::SceneObject* icon = Ui().Owner().FindPath("TopUI/MonsterInfo/icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetTransform().LocalPosition().x, 0);
    EXPECT_EQ(icon->GetComponent<engine::Image>()->GetColor(), engine::Color::White());
}

TEST_F(BattleHudTest, ThePlayButtonPausesAndResumes) {
    EnterQuiet();
    hands->PressPause();
    Settle();
    EXPECT_EQ(Game().gameState(), State::E_PAUSE);
    EXPECT_TRUE(Game().bPause());
    // The hands still reach the button while the battle is frozen.
    hands->PressPause();
    Settle();
    EXPECT_EQ(Game().gameState(), State::E_PLAY);
    EXPECT_FALSE(Game().bPause());
}

}  // namespace

TEST_F(BattleSceneTest, TheStartBannerNamesTheChapterOrTheEventMap) {
    const struct {
        int chapterIndex;
        const char* title;
    } cases[] = {{0, "Chapter 1.Rustwood"}, {2, "Chapter 3.Frostvein Pass"}, {ConstValue::EVENTMAP_INDEX, "Event Map"}};
    for (const auto& c : cases) {
        // A scene of its own for each case, so no banner text is left over from the one before.
        // The chapter index counts from 0 and the title from 1: index 2 reads Chapter 3.
        BattleScene scene;
        scene.main->curChapterIndex = c.chapterIndex;
        scene.SetChapter("1,200,0,0\n", c.chapterIndex);
        scene.Enter();
        scene.Step();
        engine::SceneObject* title = scene.Ui().Owner().FindPath("Block/bgimage/CountDown/CountDownTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<engine::Text>()->GetText(), c.title);
    }
}

TEST_F(BattleHudTest, ABossWaveStartsWithAWarningAndTheLivingBossShowsItsHitPointsUnderTheTopBar) {
    // Wave 1 sends a boss of the jelly kind at its first second; wave 2 has none.
    EnterQuiet("1,1,1001,0\n1,20,0,0\n2,1,0,0\n2,30,0,0\n");
    Step(2);
    EXPECT_TRUE(Ui().bossWarningShown());
    // The extra 0.2 seconds, 12 frames, carry the run safely past the warning's end.
    RunFor(UIController::kBossWarningSeconds + 0.2);
    EXPECT_FALSE(Ui().bossWarningShown());

    ASSERT_TRUE(StepUntil([&] { return Game().LivingBoss() != nullptr; }, 3 * 60));
    Step();
    ASSERT_TRUE(Ui().bossHpShown());
    // LivingBoss hands out a pointer to const, while the hit below has to change the boss.
    EnemyTank& boss = *const_cast<EnemyTank*>(Game().LivingBoss());
    // Rounds up before formatting: 1234.2 hit points read 1,235, and a boss with a fraction of a
    // point left doesn't read 0.
    const auto whole = [](float hp) { return CustomUtils::Utils::GetCommaFormat(static_cast<std::int64_t>(std::ceil(hp))); };
    EXPECT_EQ(Ui().bossHpText(), whole(boss.myOriginHP()) + " / " + whole(boss.myOriginHP()));
    // Cutting the hit points to a whole number and adding one gives more than the full amount:
    // 250.5 becomes 251, so a single hit kills.
    boss.Attacked(static_cast<int>(boss.myOriginHP()) + 1, &boss.GetTransform(),
                  std::make_shared<TankInfo>(*tables->dataTable->GetTankData(0), 90), false);
    Step(2);
    EXPECT_FALSE(Ui().bossHpShown()) << "a dead boss's bar goes";

    // Wave 2 brings no warning.
    ASSERT_TRUE(StepUntil([&] { return Game().curWave() == 2 && !Game().bWaveWait(); }, 60 * 60));
    Step(2);
    EXPECT_FALSE(Ui().bossWarningShown());
}
