// Bosses on the field: the skill timer and its freeze, jelly, rocks, kind changes and barrier blocks.
#include <algorithm>
#include <vector>

#include "battle/enemies/AttackBlock.h"
#include "battle/enemies/BossAttack.h"
#include "battle/enemies/EnemyBossType1.h"
#include "battle/enemies/EnemyBossType2.h"
#include "battle/enemies/EnemyBossType3.h"
#include "battle/enemies/EnemyBossType4.h"
#include "BattleFieldFixture.h"

namespace {
using ATTACK = BossAttack::BOSS_ATTACK_TYPE;

// Counts the boss shots in flight. bEnable() is true for a shot that is free for reuse, so a shot
// adds one only while it reads false.
int ActiveProjectiles(const engine::Scene& scene) {
    int n = 0;
    for (const auto& root : scene.Roots())
        for (BossAttack* attack : root->GetComponentsInChildren<BossAttack>()) n += attack->bEnable() ? 0 : 1;
    return n;
}

// Lowered barriers stay under BlockParent as inactive children, so the child count alone would be
// too high and each child's active flag is read. The canvas must already hold the whole path,
// since the result of FindPath is used without a check.
int RaisedBlocks(engine::SceneObject& canvas) {
    engine::SceneObject* parent = canvas.FindPath("EnemyController/BlockArea/BlockParent");
    int n = 0;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) n += parent->Child(i)->ActiveSelf() ? 1 : 0;
    return n;
}
}  // namespace

TEST_F(BattleFieldFixture, ABossSkillComesAfterCooltimeLessTwoSecondsOfWalkingAndTheFreezeHoldsBothClocks) {
    Own(0);
    Place(0, 2, 1);
    MonsterData record = Boss(1, 12, 2, 4);
    record.BaseSpeed = 1.0f;
    auto& boss = SpawnBoss<EnemyBossType1>(record);
    EXPECT_TRUE(Frame(boss).find("boss_slimeking_front_") == 0) << Frame(boss);
    EXPECT_FLOAT_EQ(boss.GetTransform().LocalScale().x, 1.1f);

    // Cooltime 12 less 2 gives 10 s of walking: 9.9 s is just short of the stop and 10.1 s just
    // past it.
    RunFor(9.9);
    EXPECT_FALSE(boss.bStopOnWay);
    RunFor(0.2);
    EXPECT_TRUE(boss.bStopOnWay);
    EXPECT_FLOAT_EQ(Speed(boss), 0.0f);
    EXPECT_EQ(Block(2, 1).targetBoss.size(), 1u) << "one tank on the grid: one target however many are asked";

    // The pause of 5 s is longer than the 2 s the boss stands before it throws, so a countdown
    // that ran on through the pause would show up as a projectile here.
    TogglePause();
    RunFor(5.0);
    EXPECT_EQ(ActiveProjectiles(scene), 0) << "the throw countdown is frozen";
    TogglePause();
    // About 0.1 s of the stand was used up before the pause. Another 1.8 s makes 1.9 s, still too
    // early, and the next 0.2 s passes the 2 s mark, when the jelly leaves and the boss walks on.
    RunFor(1.8);
    EXPECT_EQ(ActiveProjectiles(scene), 0);
    RunFor(0.2);
    EXPECT_EQ(ActiveProjectiles(scene), 1);
    EXPECT_FALSE(boss.bStopOnWay);
    EXPECT_FLOAT_EQ(Speed(boss), 1.0f);

    // Long enough for the jelly to land. Landing sets the attack type on the block, takes the boss
    // off its target list and frees the projectile.
    RunFor(1.5);
    EXPECT_EQ(Block(2, 1).curBossAttackType(), ATTACK::E_JELLY);
    EXPECT_TRUE(Block(2, 1).targetBoss.empty());
    EXPECT_EQ(ActiveProjectiles(scene), 0);

    // Walking again since about 12.1 s of unfrozen time: the next skill ten seconds later.
    RunFor(8.3);
    // Unfrozen time is now 12.1 + 1.5 + 8.3 = 21.9 s, just short of 22 s; the 0.3 s that follow
    // cross it.
    EXPECT_FALSE(boss.bStopOnWay);
    RunFor(0.3);
    EXPECT_TRUE(boss.bStopOnWay);
}

TEST_F(BattleFieldFixture, AShortCooltimeGivesAShortWalk) {
    Own(0);
    Place(0, 0, 0);
    // Cooltime 7 leaves 7 - 2 = 5 s of walking, bracketed by the checks at 4.9 s and 5.1 s.
    auto& boss = SpawnBoss<EnemyBossType1>(Boss(1, 7));
    RunFor(4.9);
    EXPECT_FALSE(boss.bStopOnWay);
    RunFor(0.2);
    EXPECT_TRUE(boss.bStopOnWay);
}

TEST_F(BattleFieldFixture, RocksDestroyTheirTanksEvenWhenTheBossDiesWhileTheyFly) {
    Own(0);
    Place(0, 1, 1);
    auto& boss = SpawnBoss<EnemyBossType2>(Boss(2, 12));
    // 10 s of walking and 2 s of standing put the throw at about 12 s, so at 12.1 s the rock has
    // only just left and the boss can be removed while it flies.
    RunFor(12.1);
    ASSERT_EQ(ActiveProjectiles(scene), 1);
    EXPECT_EQ(Block(1, 1).targetBoss.size(), 1u);
    // The mark on the block goes at once, within this call, but the boss object is looked for only
    // after a further frame. The rock must not depend on either of them to finish its flight.
    boss.HideEnemy();
    EXPECT_TRUE(Block(1, 1).targetBoss.empty()) << "a dead boss drops its marks";
    Step();
    EXPECT_EQ(eng.FindObjectOfType<EnemyBossType2>(), nullptr);
    RunFor(1.5);
    EXPECT_EQ(Block(1, 1).curBossAttackType(), ATTACK::E_FALLEN_ROCK);
    EXPECT_EQ(Block(1, 1).myTank(), nullptr);
    EXPECT_EQ(Block(1, 1).tankblockState(), TankBlock::E_TANKBLOCK_STATE::E_EMPTY);
}

TEST_F(BattleFieldFixture, ABossWithoutTanksToHitStillStandsForItsDelay) {
    auto& boss = SpawnBoss<EnemyBossType2>(Boss(2, 12));
    boss._monsterInfo.BaseSpeed = 1.0f;
    // The speed was written into the record after the spawn, so it is applied here by hand; the
    // later check for a speed of 1 depends on it.
    boss.SetMoveSpeed(false);
    RunFor(10.1);
    EXPECT_FALSE(boss.bStopOnWay) << "no target: the skill timer counts on";
    EXPECT_FLOAT_EQ(Speed(boss), 0.0f) << "but the boss stands";
    // Total 12.1 s: the 2 s delay after the 10 s walk is over, so the speed returns although
    // nothing was thrown.
    RunFor(2.0);
    EXPECT_FLOAT_EQ(Speed(boss), 1.0f);
    EXPECT_EQ(ActiveProjectiles(scene), 0);
}

TEST_F(BattleFieldFixture, AChangeKeepsTheMergeLevelAndDrawsTheNewKindFromTheDeck) {
    struct Case {
        std::vector<int> deck;
    };
    // A deck of one kind changes a tank into its own kind.
    for (const Case& c : {Case{{0}}, Case{{0, 7, 9}}}) {
        BattleField field;
        for (int kind : c.deck) field.Own(kind);
        field.Place(0, 3, 2, 3);
        field.SpawnBoss<EnemyBossType3>(Boss(3, 12));
        // A change needs no throw or flight, so 0.2 s beyond the 10 s walk is enough to see its
        // result.
        field.RunFor(10.2);
        const TankInfo* info = field.Info(3, 2);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->tankMergeLv, 3);
        // With the deck {0} the only kind that passes is 0 itself; with {0, 7, 9} any of the three
        // will do, the old kind included.
        EXPECT_NE(std::find(c.deck.begin(), c.deck.end(), info->tankBaseData.tankindex), c.deck.end());
        EXPECT_EQ(field.Block(3, 2).curBossAttackType(), ATTACK::E_NONE);
    }
}

TEST_F(BattleFieldFixture, OneChangeOfManyTanksDrawsAmongAllDeckKinds) {
    Own(0);
    Own(7);
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        // Fills the first row of five and then three cells of the second: i = 7 lands on column 2,
        // row 1.
        Place(0, i % 5, i / 5);
    }
    // Least and most targets are both 8, so the one skill has to take all eight tanks.
    MonsterData record = Boss(3, 12, 8, 8);
    SpawnBoss<EnemyBossType3>(record);
    RunFor(10.2);
    for (int i = 0; i < 8; ++i) seen.push_back(Info(i % 5, i / 5)->tankBaseData.tankindex);
    // Both kinds must turn up. One draw shared by all eight tanks would leave a single kind on the
    // grid and fail one of these two checks.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 7), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0), seen.end());
}

TEST_F(BattleFieldFixture, ABlockBossRaisesBarriersOnFreeAnchorsAndStandsThreeSeconds) {
    auto& boss = SpawnBoss<EnemyBossType4>(Boss(4, 12, 2, 3));
    boss._monsterInfo.BaseSpeed = 1.0f;
    boss.SetMoveSpeed(false);
    // The stop comes at 10 s with no barrier up yet. They are up by 11.1 s, the boss still stands
    // at 12.9 s and walks again by 13.1 s, which brackets the 3 s stand.
    RunFor(10.1);
    EXPECT_TRUE(boss.bStopOnWay);
    EXPECT_EQ(RaisedBlocks(*canvas), 0);
    RunFor(1.0);
    const int raised = RaisedBlocks(*canvas);
    EXPECT_GE(raised, 2);
    EXPECT_LE(raised, 3);
    for (AttackBlock* block : canvas->GetComponentsInChildren<AttackBlock>()) EXPECT_EQ(block->blockCount, 3);
    RunFor(1.8);
    EXPECT_TRUE(boss.bStopOnWay);
    RunFor(0.2);
    EXPECT_FALSE(boss.bStopOnWay);
    EXPECT_FLOAT_EQ(Speed(boss), 1.0f);
}

TEST(BossBlocks, WithoutFreeAnchorsNoBarrierRisesButTheBossStillStands) {
    BattleField field(0);
    auto& boss = field.SpawnBoss<EnemyBossType4>(BattleField::Boss(4, 12, 2, 3));
    // The same bracket as with free anchors: standing at 12.9 s, walking by 13.2 s. The length of
    // the stand does not depend on a barrier being raised.
    field.RunFor(12.9);
    EXPECT_TRUE(boss.bStopOnWay);
    EXPECT_EQ(RaisedBlocks(*field.canvas), 0);
    field.RunFor(0.3);
    EXPECT_FALSE(boss.bStopOnWay);
}
