// A tank's damage and interval, its target choice and its attack loop against real monsters.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "battle/tanks/TankRange.h"
#include "TankGridFixture.h"

using engine::Vec2;
using BOSS = BossAttack::BOSS_ATTACK_TYPE;


// The rows below are filled by position, so a change to the order of these fields changes their
// meaning. Percentages are whole numbers: 20 adds a fifth.
struct AttackCase {
    int baseAttack, levelUp, level, mergePercent, mergeLv, powerPercent, reinforce, expected;
};

// Levels add and the other two multiply. Each level above the first adds levelUp, then the sum
// grows by the merge percentage once per merge and by the power percentage once per reinforcement.
// The last row gives 100 + 2 * 10 = 120, times 1.2 = 144, times 1.5 = 216. Fractions are dropped:
// three merges make 172.8, which counts as 172.
TEST(TankStatsTest, AttackCompoundsOverLevelsMergesAndReinforcements) {
    const std::vector<AttackCase> cases{
        {100, 0, 1, 20, 0, 0, 0, 100}, {100, 0, 1, 20, 1, 0, 0, 120}, {100, 0, 1, 20, 2, 0, 0, 144},
        {100, 0, 1, 20, 3, 0, 0, 172}, {100, 0, 1, 0, 0, 50, 1, 150},  {100, 0, 1, 0, 0, 50, 2, 225},
        {100, 10, 3, 0, 0, 0, 0, 120}, {100, 10, 3, 20, 1, 50, 1, 216},
    };
    for (const AttackCase& c : cases) {
        TankBaseData d;
        d.baseAttack = c.baseAttack;
        d.Attack_LevelUp = c.levelUp;
        d.Attack_Merge = c.mergePercent;
        d.Attack_PowerUp = c.powerPercent;
        EXPECT_EQ(MyTank::CompoundAttack(d, c.level, c.mergeLv, c.reinforce), c.expected)
            << c.baseAttack << " lv" << c.level << " m" << c.mergeLv << " r" << c.reinforce;
    }
}

TEST(TankStatsTest, TheIntervalFallsFromTenAndAHalfSecondsWithTheSpeedStat) {
    struct Case {
        float increaseSpeed;
        int baseSpeed, level;
        float seconds;
    };
    // With no speed at all the full 10.5 seconds remain. At the same base speed a higher level
    // shortens the interval, from 0.8597 at level 1 to 0.8074 at level 3.
    for (const Case& c : {Case{100, 5000, 1, 0.8597f}, Case{100, 5000, 3, 0.8074f}, Case{0, 2500, 1, 2.884f},
                          Case{0, 0, 1, 10.5f}})
        EXPECT_NEAR(MyTank::AttackInterval(c.increaseSpeed, c.baseSpeed, c.level), c.seconds, 5e-4f)
            << c.baseSpeed << " lv" << c.level;
}

TEST_F(TankGridFixture, NeighbourBuffsRaiseTheCompoundedAttackOfATankOnTheGrid) {
    Own(kCannon);
    TankBaseData kind = Kind(kCannon);
    kind.baseAttack = 100;
    kind.Attack_LevelUp = 0;
    kind.Attack_Merge = 20;
    Place(kind, 2, 1, 3);
    MyTank& tank = *Body(2, 1);
    EXPECT_EQ(tank.attackDamage(), 172);
    // The buffs are written straight into the map, under two keys as if from two neighbours, so
    // the damage has to be refreshed by hand afterwards.
    tank.dic_Buff[1].emplace_back(BULLET_TYPE::BUFF_ATTACK, &tank, 0.2f, 0);
    tank.dic_Buff[2].emplace_back(BULLET_TYPE::BUFF_ATTACK, &tank, 0.1f, 0);
    tank.RefreshTankData();
    // The buffs are added together before they are applied, and they work on the attack that was
    // already cut to a whole number: 172 * (1 + 0.2 + 0.1) = 223.6, which becomes 223.
    EXPECT_EQ(tank.attackDamage(), 223);
}

TEST_F(TankGridFixture, AKindMissingFromTheInventoryDealsNothing) {
    // Own is not called here, so the tank stands on the grid without an entry in the inventory.
    Place(Kind(kCannon), 2, 1);
    EXPECT_EQ(Body(2, 1)->attackDamage(), 0);
}

struct ChoiceCase {
    // Becomes part of the test's name through the function at the end of the suite, so it must be
    // unique and made of letters and digits.
    const char* name;
    TANKTYPE tanktype;
    int rule;  // E_TARGET_TYPE, possibly out of range
    E_PRIORITY_TARGET preference;
    char expected;  // 'A', 'B', 'C' or '-' for none
};

class TargetChoiceTest : public TankGridFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(TargetChoiceTest, TheRangeChoosesByTheKindsRules) {
    const ChoiceCase& c = GetParam();
    Own(kCannon);
    Place(Kind(kCannon), 2, 1);  // the range sits on the origin
    // A and C stand equally far, in query order A then C; B flies nearer with the most HP.
    EnemyTank& a = Spawn(50, {200, 0});
    EnemyTank& b = Spawn(80, {0, 100}, true);
    EnemyTank& cc = Spawn(30, {-200, 0});
    TankRange& range = *Body(2, 1)->_tankRange;
    // The rules are changed in the range after the tank is placed, so one cannon can stand in for
    // all the kinds.
    range._tankBaseData.tanktype = c.tanktype;
    range._tankBaseData.PriorityTargetA = static_cast<E_TARGET_TYPE>(c.rule);
    range._tankBaseData.PriorityTargetB = c.preference;

    // The monsters are handed over directly in a fixed order, which makes the outcome of a tie
    // predictable.
    EnemyTank* chosen = range.ChooseTarget({&a, &b, &cc});
    const char got = chosen == &a ? 'A' : chosen == &b ? 'B' : chosen == &cc ? 'C' : '-';
    EXPECT_EQ(got, c.expected);
}

// Rules 0 to 3 choose the nearest, the farthest, the lowest HP and the highest HP. A and C are
// both 200 away: for the nearest an equal distance replaces the earlier choice and gives C, while
// for the farthest it does not and A stays. Kinds that cannot hit flyers leave B out, so the
// highest HP is then A's 50 and not B's 80.
INSTANTIATE_TEST_SUITE_P(
    Rules, TargetChoiceTest,
    ::testing::Values(ChoiceCase{"GroundNearestTieGoesToTheLater", TANKTYPE::ENEMY_TERRIER, 0, E_PRIORITY_TARGET::NONE, 'C'},
                      ChoiceCase{"GroundFarthestTieKeepsTheEarlier", TANKTYPE::ENEMY_TERRIER, 1, E_PRIORITY_TARGET::NONE, 'A'},
                      ChoiceCase{"GroundLowestHp", TANKTYPE::NONE, 2, E_PRIORITY_TARGET::NONE, 'C'},
                      ChoiceCase{"GroundHighestHpSkipsTheFlyer", TANKTYPE::ENEMY_TERRIER, 3, E_PRIORITY_TARGET::NONE, 'A'},
                      ChoiceCase{"FlyingKindNearest", TANKTYPE::ENEMY_FLY, 0, E_PRIORITY_TARGET::NONE, 'B'},
                      ChoiceCase{"FlyingKindFarthest", TANKTYPE::ENEMY_FLY, 1, E_PRIORITY_TARGET::NONE, 'A'},
                      ChoiceCase{"FlyersFirstBeatFarther", TANKTYPE::ENEMY_FLY, 1, E_PRIORITY_TARGET::FLY, 'B'},
                      ChoiceCase{"FlyersFirstBeatLowerHp", TANKTYPE::ENEMY_FLY, 4, E_PRIORITY_TARGET::FLY, 'B'},
                      ChoiceCase{"UnknownRuleChoosesNothing", TANKTYPE::ENEMY_FLY, 7, E_PRIORITY_TARGET::NONE, '-'}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(TankGridFixture, AGroundKindNeverTargetsAFlyerEvenWhenItIsTheOnlyOneInRange) {
    Own(kCannon);
    Place(Kind(kCannon), 2, 1);
    EnemyTank& flyer = Spawn(100, {50, 0}, true);
    Body(2, 1)->TankReady();
    // Three seconds give the tank time for repeated searches, so one early miss is not enough to
    // pass.
    RunFor(3);
    EXPECT_EQ(Body(2, 1)->targetTank(), nullptr);
    EXPECT_EQ(flyer.CurrentHP(), 100);
}

TEST_F(TankGridFixture, ATankShootsAMonsterInRangeOncePerInterval) {
    Own(kCannon);
    Place(Kind(kCannon), 2, 1);
    MyTank& tank = *Body(2, 1);
    // Enough HP to outlast all the shots, so the target does not change during the count.
    EnemyTank& monster = Spawn(100000, {150, 0});
    const float interval = tank.attackSpeed();
    // Keeps the extra half second below one interval, so that it adds at most one shot.
    ASSERT_GT(interval, 0.5f);
    const float hp = monster.CurrentHP();

    RunFor(interval * 5 + 0.5);
    const float dealt = hp - monster.CurrentHP();
    // Adding 0.5 before the cast rounds to the nearest whole number of hits; the exact comparison
    // below then shows that the damage is a multiple of one shot.
    const int hits = static_cast<int>(dealt / static_cast<float>(tank.attackDamage()) + 0.5f);
    EXPECT_EQ(tank.targetTank(), &monster);
    EXPECT_FLOAT_EQ(dealt, static_cast<float>(hits * tank.attackDamage()));
    EXPECT_GE(hits, 4);
    EXPECT_LE(hits, 6);
}

TEST_F(TankGridFixture, AMonsterThatIsNotYetReadyIsNotTargetedAndTheSearchTriesAgain) {
    Own(kCannon);
    Place(Kind(kCannon), 2, 1);
    EnemyTank& monster = Spawn(1000, {100, 0});
    monster.bReady = false;
    RunFor(2);
    EXPECT_EQ(Body(2, 1)->targetTank(), nullptr);
    monster.bReady = true;
    // A little over half a second is enough for the next search to come round and find the
    // monster.
    RunFor(0.55);
    EXPECT_EQ(Body(2, 1)->targetTank(), &monster);
}

TEST_F(TankGridFixture, ATargetThatLeavesTheRangeIsDroppedWithTheFarFlag) {
    Own(kCannon);
    Place(Kind(kCannon), 2, 1);
    MyTank& tank = *Body(2, 1);
    TankRange& range = *tank._tankRange;
    std::vector<bool> drops;
    // Takes the place of the range's own callback, so it must pass each call on to the tank, which
    // would otherwise never learn of its target. A null monster means that the target was dropped.
    range.Del_SetTarget = [&](EnemyTank* e, bool far) {
        if (!e) drops.push_back(far);
        tank.GetAttackTaget(e, far);
    };
    EnemyTank& monster = Spawn(100000, {100, 0});
    RunFor(1);
    ASSERT_EQ(tank.targetTank(), &monster);
    // The range holds on to a target beyond the kind's baseRange, which is why the monster is
    // moved by this larger distance below.
    EXPECT_GT(range.maxDistancetoTarget, static_cast<float>(Kind(kCannon).baseRange));

    // Forgets the drops from before the move, such as searches that found nothing, so that the
    // first entry belongs to it.
    drops.clear();
    monster.Owner().GetTransform().SetLocalPosition({range.maxDistancetoTarget + 5, 0, 0});
    RunFor(tank.attackSpeed() + 0.2);
    EXPECT_EQ(tank.targetTank(), nullptr);
    ASSERT_FALSE(drops.empty());
    EXPECT_TRUE(drops.front()) << "the first drop says the target went out of range";
}

TEST_F(TankGridFixture, AJelliedTankFinishesTheShotOfARunningAnimationButStartsNoNewAttack) {
    Own(kCannon);
    Place(Kind(kCannon), 2, 1);
    MyTank& tank = *Body(2, 1);
    EnemyTank& monster = Spawn(100000, {100, 0});
    const float hp = monster.CurrentHP();
    // The search lands within a frame or two; the shot leaves half an interval later.
    Step(3);
    ASSERT_EQ(tank.targetTank(), &monster);
    // Strikes between the choice of the target and the first shot, while the attack animation is
    // already running.
    grid->BossAttackMyTank(BOSS::E_JELLY, 0, &Block(2, 1), nullptr);
    RunFor(tank.attackSpeed() * 6);
    // Six intervals would have room for several shots, but only the one already under way arrives.
    EXPECT_FLOAT_EQ(hp - monster.CurrentHP(), static_cast<float>(tank.attackDamage()));
}

TEST_F(TankGridFixture, ADeadTargetIsForgottenByEveryTank) {
    Own(kCannon);
    Place(Kind(kCannon), 1, 1);
    Place(Kind(kCannon), 3, 1);
    EnemyTank& monster = Spawn(100000, {0, 0});
    RunFor(0.5);
    ASSERT_EQ(Body(1, 1)->targetTank(), &monster);
    ASSERT_EQ(Body(3, 1)->targetTank(), &monster);
    // The monster still has HP, so the targets are lost through this call alone. No frame runs
    // before the checks, or the tanks could find it again.
    grid->EnemyTankDead(&monster);
    EXPECT_EQ(Body(1, 1)->targetTank(), nullptr);
    EXPECT_EQ(Body(3, 1)->targetTank(), nullptr);
    // The range keeps a target of its own, which has to be cleared along with the tank's.
    EXPECT_EQ(Body(1, 1)->_tankRange->targetTank(), nullptr);
}

TEST(TankTurret, TheDrawnTurretTurnsToTheTanksTarget) {
    const engine::Vec2 places[] = {{150, 0}, {-150, 0}, {0, 140}, {120, -120}};
    for (const engine::Vec2& at : places) {
        // Each place gets a new field, so the turret starts without a turn left over from the last
        // one.
        TankGridField f;
        f.Own(kCannon);
        f.Place(f.Kind(kCannon), 2, 1);
        MyTank& tank = *f.Body(2, 1);
        EnemyTank& monster = f.Spawn(100000, at);
        f.RunFor(tank.attackSpeed() + 0.5);
        ASSERT_EQ(tank.targetTank(), &monster);
        engine::SceneObject* turret = tank.selectedCharacter->FindPath(std::string("Body/") + MyTank::kTurret);
        ASSERT_NE(turret, nullptr);
        // The barrel points up before the turn, counter-clockwise by the world rotation.
        const float a = turret->GetTransform().WorldRotationZ() / 57.29578f;
        const engine::Vec3 toTarget = monster.GetTransform().Position() - tank.GetTransform().Position();
        const float len = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y);
        // A barrel that points up and is turned by a has the direction (-sin a, cos a): 0 degrees
        // gives (0, 1), and 90 degrees gives (-1, 0), which is left. It is compared with the
        // direction to the target scaled to length 1, and 57.29578 above turns degrees into
        // radians.
        EXPECT_NEAR(-std::sin(a), toTarget.x / len, 0.05f) << at.x << "," << at.y;
        EXPECT_NEAR(std::cos(a), toTarget.y / len, 0.05f) << at.x << "," << at.y;
    }
}
