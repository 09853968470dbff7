/*
 * Drives the enemy controller inside the full battle scene. A scene test writes a short wave
 * script, enters the scene, waits for play and steps frames until the scripted units are alive; it
 * then calls the controller, the game or a unit directly and checks the counts and the barrier
 * anchors. The script has to be in place before the scene is entered. The scripts end in a late
 * row, at 60 or 90 s, which keeps the last wave away while a test works. The facing test at the
 * end needs no scene.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleSceneFixture.h"
#include "battle/enemies/AttackBlock.h"
#include "battle/enemies/EnemyBossBase.h"
#include "battle/enemies/EnemyTank.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"

namespace {

using State = GameController::E_GAMESTATE;

// Builds the last two cells of a script row, kinds and levels, as lists of equal length: Units(3)
// gives "0;0;0,0;0;0". The caller puts "wave,second," in front.
std::string Units(int n, int index = 0) {
    std::string enemies, levels;
    for (int i = 0; i < n; ++i) {
        enemies += (i ? ";" : "") + std::to_string(index);
        // The std::string around "0" is needed: the left side is a plain C string here, and two of
        // those cannot be added.
        levels += (i ? ";" : "") + std::string("0");
    }
    return enemies + "," + levels;
}

struct EnemyControllerTest : BattleSceneTest {
    void EnterWith(const std::string& script) {
        SetChapter(script);
        Enter();
        ASSERT_TRUE(WaitForPlay());
    }
    int Bosses() const {
        int n = 0;
        for (EnemyTank* unit : Enemy().enemyList()) n += unit->bBoss() ? 1 : 0;
        return n;
    }
    // Broken blocks stay under BlockParent, hidden, so only active children count. If the path is
    // not found the loop does not run and the list is empty.
    std::vector<AttackBlock*> ActiveBlocks() const {
        std::vector<AttackBlock*> out;
        engine::SceneObject* parent = Enemy().Owner().FindPath("BlockArea/BlockParent");
        for (std::size_t i = 0; parent && i < parent->ChildCount(); ++i)
            if (parent->Child(i)->ActiveSelf()) out.push_back(parent->Child(i)->GetComponent<AttackBlock>());
        return out;
    }
};

TEST_F(EnemyControllerTest, ContinueKillsHalfOfTheOrdinaryMonstersAndNeverABoss) {
    // Five slimes and a boss of the jelly kind; with six living, three die, none of them the boss.
    EnterWith("1,1," + Units(5) + "\n1,2,1001,0\n1,90,0,0\n");
    // Five slimes at 1 s and the boss at 2 s make six; 5 * 60 frames allow 5 s for them.
    ASSERT_TRUE(StepUntil([&] { return Enemy().enemyCount() == 6; }, 5 * 60));
    Step(2);
    bool called = false;
    Enemy().DeadEnemyHalf([&] { called = true; });
    // Checked without stepping a frame: the callback runs inside the call, and the counts below
    // have changed by then too.
    EXPECT_TRUE(called);
    EXPECT_EQ(Enemy().enemyCount(), 3);
    EXPECT_EQ(Bosses(), 1);
    EXPECT_EQ(Enemy().enemyDestroyCount(), 3);

    // With one ordinary monster left besides the boss, the kills stop when it is gone.
    Enemy().DeadEnemyHalf([] {});
    // Three units are left, two of them slimes, so this second call is enough to leave the boss
    // alone.
    Enemy().DeadEnemyHalf([] {});
    EXPECT_EQ(Bosses(), 1);
    EXPECT_EQ(Enemy().enemyCount(), 1);
    // One living unit: only the callback.
    called = false;
    // The flag was cleared first, so this shows that the callback still comes when there is
    // nothing to kill. A caller waiting for it would otherwise hang.
    Enemy().DeadEnemyHalf([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(Enemy().enemyCount(), 1);
}

TEST_F(EnemyControllerTest, ResetRemovesEveryUnitWithoutRewardsAndReusesThemAfterwards) {
    EnterWith("1,1," + Units(4) + "\n1,2,1001,0\n1,60,0,0\n");
    ASSERT_TRUE(StepUntil([&] { return Enemy().enemyCount() == 5; }, 5 * 60));
    int deaths = 0;
    auto died = Enemy().Del_EnemyDied;
    // Wraps the handler that is already set: the count goes up first and the old handler still
    // runs, so the real deaths later in the test keep their usual effect on the game.
    Enemy().Del_EnemyDied = [&](EnemyTank* t) {
        ++deaths;
        died(t);
    };
    Game().OnEvent_Retry();
    ASSERT_TRUE(StepUntil([&] { return Game().gameState() == State::E_READY; }, 120));
    Step();
    EXPECT_EQ(deaths, 0);
    // A reward for any of the five removed units would have raised the points above the starting
    // value.
    EXPECT_EQ(Game().spPoint(), ConstValue::START_SP);
    EXPECT_EQ(Enemy().enemyCount(), 0);
    EXPECT_EQ(Enemy().enemyCreateCount(), 0);
    EXPECT_EQ(Ui().monsterCountText(), "0/100");
    engine::Transform* parents = Enemy().enemyParents();
    ASSERT_NE(parents, nullptr);
    // The boss is gone; the four monsters wait hidden for reuse.
    EXPECT_EQ(parents->Owner().ChildCount(), 4u);

    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(StepUntil([&] { return Enemy().enemyCount() == 5; }, 5 * 60));
    // Four hidden slimes are used again and one new boss is made, 4 + 1 = 5. Without reuse there
    // would be 4 + 5 = 9 children.
    EXPECT_EQ(parents->Owner().ChildCount(), 5u);
    // Killing them all after a retry is a victory once the last wave is flagged, so the living list
    // really is empty.
    ASSERT_TRUE(StepUntil([&] { return Game().bLastWave(); }, 70 * 60));
    for (EnemyTank* unit : Enemy().enemyList()) unit->SetDead();
    // The victory is not declared inside SetDead but in one of the frames that follow, so the test
    // has to step for it.
    ASSERT_TRUE(StepUntil([&] { return Game().bFinished(); }, 120));
    EXPECT_EQ(Game().gameState(), State::E_SUC);
}

TEST_F(EnemyControllerTest, TheLivingBossIsTheFirstBossInSpawnOrderThatStillLives) {
    // A slime between two bosses: the bar never takes the slime, and passes to the second boss
    // when the first dies, whichever order the deaths come in.
    EnterWith("1,1,1001;0,0;0\n1,2,1002,0\n1,90,0,0\n");
    ASSERT_TRUE(StepUntil([&] { return Enemy().enemyCount() == 3; }, 5 * 60));
    // A copy, not a reference: the indices below must keep naming the same units while the
    // controller's own list changes with the deaths.
    const std::vector<EnemyTank*> units = Enemy().enemyList();
    ASSERT_TRUE(units[0]->bBoss() && !units[1]->bBoss() && units[2]->bBoss());
    EXPECT_EQ(Game().LivingBoss(), units[0]);
    units[1]->SetDead();
    // The slime between the bosses dies first, and the first boss keeps the bar.
    EXPECT_EQ(Game().LivingBoss(), units[0]);
    units[0]->SetDead();
    // No frame is stepped between the death and this check: the second boss takes over at once.
    // The two steps that follow show that the clean-up of dead units does not change the answer.
    EXPECT_EQ(Game().LivingBoss(), units[2]);
    Step(2);
    EXPECT_EQ(Game().LivingBoss(), units[2]);
    units[2]->SetDead();
    EXPECT_EQ(Game().LivingBoss(), nullptr);
}

TEST_F(EnemyControllerTest, BarrierBlocksTakeFreeAnchorsFaceTheirGroupAndBreakOnTheirLastHit) {
    EnterWith("1,1,1002,0\n1,60,0,0\n");
    ASSERT_TRUE(StepUntil([&] { return Enemy().enemyCount() == 1; }, 3 * 60));
    auto* boss = dynamic_cast<EnemyBossBase*>(Enemy().enemyList().front());
    ASSERT_NE(boss, nullptr);
    const int anchors = Enemy().blockAnchorCount();
    // A skill raises at most three blocks here, so four anchors guarantee that at least one stays
    // free after the first call.
    ASSERT_GE(anchors, 4);
    boss->_monsterInfo.targetCount_min = 2;
    boss->_monsterInfo.targetCount_max = 3;
    boss->_monsterInfo.param1 = 3;
    // Called directly instead of waiting for the boss's timer. No frame is stepped from here to
    // the end of the test, so the boss cannot add blocks of its own and the counts stay exact.
    Game().ShowBossBlockSkill(boss);
    std::vector<AttackBlock*> blocks = ActiveBlocks();
    ASSERT_GE(blocks.size(), 2u);
    ASSERT_LE(blocks.size(), 3u);
    EXPECT_EQ(Enemy().emptyBlockCount(), anchors - static_cast<int>(blocks.size()));
    for (AttackBlock* block : blocks) {
        engine::Transform* anchor = block->blockRoot();
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(block->GetTransform().Position(), anchor->Position());
        EXPECT_EQ(block->blockCount, 3);
        EXPECT_EQ(block->Owner().Tag(), "Block");
    }
    // Three hits break a block of three, and its anchor is free again.
    AttackBlock* first = blocks.front();
    // The damage passed is 0: a block counts hits, not damage, so three calls take it from 3 to 0.
    first->Attacked(0, &first->GetTransform());
    first->Attacked(0, &first->GetTransform());
    EXPECT_TRUE(first->Owner().ActiveSelf());
    first->Attacked(0, &first->GetTransform());
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_TRUE(first->bRest());
    EXPECT_EQ(Enemy().emptyBlockCount(), anchors - static_cast<int>(blocks.size()) + 1);
    // A late hit on a broken block hands its anchor back only once.
    first->Attacked(0, &first->GetTransform());
    EXPECT_EQ(Enemy().emptyBlockCount(), anchors - static_cast<int>(blocks.size()) + 1);

    // Fill every anchor; with none free a boss places nothing.
    boss->_monsterInfo.targetCount_min = boss->_monsterInfo.targetCount_max = 100;
    // 100 is more than there are anchors, so the number raised is cut to the free ones. The anchor
    // of the broken block is filled again as well.
    Game().ShowBossBlockSkill(boss);
    EXPECT_EQ(Enemy().emptyBlockCount(), 0);
    EXPECT_EQ(static_cast<int>(ActiveBlocks().size()), anchors);
    Game().ShowBossBlockSkill(boss);
    EXPECT_EQ(static_cast<int>(ActiveBlocks().size()), anchors);
}

TEST_F(EnemyControllerTest, TheDebugKeyZRaisesOneToFiveBlocksOfFiftyHitsWhileAnchorsAreFree) {
    // The only row comes at 60 s and holds no boss, so the key alone raises blocks in this test.
    EnterWith("1,60,0,0\n");
    const int anchors = Enemy().blockAnchorCount();
    int placed = 0;
    while (Enemy().emptyBlockCount() > 0) {
        eng.Keys().PressKey(engine::KeyCode::Z);
        Step();
        const int now = static_cast<int>(ActiveBlocks().size());
        // placed holds the count before the key press, so the difference is what this one press
        // raised.
        EXPECT_GE(now - placed, 1);
        EXPECT_LE(now - placed, 5);
        placed = now;
        ASSERT_LE(placed, anchors);
    }
    for (AttackBlock* block : ActiveBlocks()) EXPECT_EQ(block->blockCount, 50);
    eng.Keys().PressKey(engine::KeyCode::Z);
    Step();
    EXPECT_EQ(static_cast<int>(ActiveBlocks().size()), anchors) << "no anchor free, no block";
    // The extra frames show that the press was used up and does not raise a block later on.
    Step(3);
    EXPECT_EQ(static_cast<int>(ActiveBlocks().size()), anchors);
}

TEST(AttackBlockTest, FacingComesFromTheAnchorGroupsName) {
    using T = AttackBlock::E_BLOCK_TOWARD;
    // BlockGroup_T and a name without a mark both give top, so top is also the fallback. Group_B_R
    // carries two marks, and the result must be right, not bottom.
    const struct {
        const char* name;
        T toward;
    } cases[] = {{"BlockGroup_R", T::E_RIGHT}, {"BlockGroup_L", T::E_LEFT}, {"BlockGroup_B", T::E_BOTTOM},
                 {"BlockGroup_T", T::E_TOP},   {"Group", T::E_TOP},         {"Group_B_R", T::E_RIGHT}};
    for (const auto& c : cases) EXPECT_EQ(AttackBlock::TowardOf(c.name), c.toward) << c.name;
}

}  // namespace
