// The special kinds: combo, distance damage, speed boost, mines, tornadoes and the buff giver.
#include <gtest/gtest.h>

#include <vector>

#include "battle/tanks/BoltTank.h"
#include "battle/tanks/BowTank.h"
#include "battle/tanks/MineTank.h"
#include "battle/shots/MyBullet.h"
#include "battle/tanks/RocketTank.h"
#include "battle/tanks/TankRange.h"
#include "battle/tanks/WindTank.h"
#include "battle/tanks/WoodTank.h"
#include "TankGridFixture.h"

namespace {

// Kind indexes that Own and Kind take below. The distance test also uses them to choose a column
// and the expected facing.
constexpr int kRocket = 7;
constexpr int kMine = 8;
constexpr int kBolt = 9;
constexpr int kWind = 10;
constexpr int kWood = 11;

// The shot a tank just fired: the newest child of its block that is a bullet.
const MyBullet* LastShot(const TankBlock& block) {
    // The test comes before the decrement, so three children are visited as 2, 1, 0 and a block
    // without children skips the body. The index is unsigned, so a plain i >= 0 condition would
    // never end the loop.
    for (std::size_t i = block.Owner().ChildCount(); i-- > 0;)
        if (auto* bullet = block.Owner().Child(i)->GetComponent<MyBullet>()) return bullet;
    return nullptr;
}

}  // namespace

TEST_F(TankGridFixture, ComboShotsAtOneTargetGrowUntilTheFifthAndResetWhenTheTargetIsLost) {
    Own(kBow);
    TankBaseData kind = Kind(kBow);
    kind.Skill_First = 7.5f;
    // With these shares at zero, Skill_First alone sets the combo step, and the expected numbers
    // can be worked out by hand.
    kind.Skill_LevelUp = kind.Skill_Merge = kind.Skill_PowerUp = 0;
    Place(kind, 2, 1);
    // The reference cast throws if the placed tank is of another class, so the test stops here and
    // not at a later, less clear failure.
    auto& bow = dynamic_cast<BowTank&>(*Body(2, 1));
    EnemyTank& first = Spawn(100000, {2000, 0});
    EnemyTank& second = Spawn(100000, {2000, 100});
    // Read before the first shot, so it holds no combo share.
    const int base = bow.attackDamage();

    // Fires once and returns only the damage above base. A shot that left no bullet gives -1,
    // which none of the expectations accept.
    auto shot = [&] {
        bow.ShootBullet();
        const MyBullet* b = LastShot(Block(2, 1));
        return b ? b->bulletDamage() - base : -1;
    };
    bow._targetTank = &first;
    std::vector<int> extras;
    for (int i = 0; i < 6; ++i) extras.push_back(shot());
    // Each step adds 7.5 and the sum is cut to a whole number: 0, 7.5, 15, 22.5 and 30 become 0,
    // 7, 15, 22 and 30. The sixth shot repeats 30 because growth ends after four steps.
    EXPECT_EQ(extras, (std::vector<int>{0, 7, 15, 22, 30, 30}));

    bow._targetTank = &second;  // a direct switch keeps the count
    EXPECT_EQ(shot(), 30);
    // Passing no target ends the combo. The next shots give 0 and then 7, so the count starts over
    // and is not just paused.
    bow.GetAttackTaget(nullptr, false);
    bow._targetTank = &first;
    EXPECT_EQ(shot(), 0);
    EXPECT_EQ(shot(), 7);
}

TEST_F(TankGridFixture, DistanceKindsHitHarderWithDistanceUpToTheirRange) {
    for (int kindIndex : {kRocket, kWood}) {
        Own(kindIndex);
        TankBaseData kind = Kind(kindIndex);
        kind.baseAttack = 100;
        kind.baseRange = 300;
        kind.Skill_First = 150;  // a fraction of 1.5
        kind.Skill_LevelUp = kind.Skill_Merge = kind.Skill_PowerUp = 0;
        const int column = kindIndex == kRocket ? 1 : 3;
        Place(kind, column, 1);
        MyTank& tank = *Body(column, 1);
        // The numbers below are worked out from an attack of exactly 100, so the test stops if
        // anything has already changed it.
        ASSERT_EQ(tank.attackDamage(), 100);
        EnemyTank& target = Spawn(100000, {-2000, 0});
        tank._targetTank = &target;
        // Expected damage is attack times 1.5 times distance over range, with the distance capped
        // at 300. So 150 gives 100 * 1.5 * 0.5 = 75, 300 gives 150, 420 still gives 150, and 0
        // gives nothing.
        for (auto [distance, expected] : {std::pair{150.0f, 75}, {300.0f, 150}, {420.0f, 150}, {0.0f, 0}}) {
            // The distance is written by hand and no engine time is run before the shot, so the
            // shot works from this value.
            tank._tankRange->nowDistanceToTarget = distance;
            tank.ShootBullet();
            ASSERT_NE(LastShot(Block(column, 1)), nullptr);
            EXPECT_EQ(LastShot(Block(column, 1))->bulletDamage(), expected) << kindIndex << " at " << distance;
        }
        // Only the wood tank turns its character to the target, which stands to its left.
        const float facing = tank.selectedCharacter->GetTransform().LocalEuler().y;
        // The comparison is exact: an angle of 180 would fail here although it faces the same way
        // as -180.
        EXPECT_EQ(facing, kindIndex == kWood ? 0.0f : -180.0f) << kindIndex;
    }
}

TEST_F(TankGridFixture, ASpeedBoostKindAttacksThreeTimesAsFastForItsBoostTimeEveryTenSeconds) {
    Own(kBolt);
    TankBaseData kind = Kind(kBolt);
    kind.Skill_First = 3;  // seconds of boost
    kind.Skill_LevelUp = kind.Skill_Merge = kind.Skill_PowerUp = 0;
    Place(kind, 2, 1);
    auto& bolt = dynamic_cast<BoltTank&>(*Body(2, 1));
    // The speed is an interval between attacks, so three times as fast means a third of this
    // value.
    const float normal = MyTank::AttackInterval(kind.increaseSpeed, kind.baseSpeed, 1);
    EXPECT_FLOAT_EQ(bolt.attackSpeed(), normal);

    RunFor(9.8);
    EXPECT_FLOAT_EQ(bolt.attackSpeed(), normal);
    RunFor(0.4);
    EXPECT_FLOAT_EQ(bolt.attackSpeed(), normal / 3);
    RunFor(2.7);
    EXPECT_FLOAT_EQ(bolt.attackSpeed(), normal / 3);
    RunFor(0.4);
    EXPECT_FLOAT_EQ(bolt.attackSpeed(), normal) << "back after three seconds";
    RunFor(9.4);
    EXPECT_FLOAT_EQ(bolt.attackSpeed(), normal) << "the ten seconds start again";
    RunFor(0.4);
    EXPECT_FLOAT_EQ(bolt.attackSpeed(), normal / 3);
}

TEST_F(TankGridFixture, AMineLayerKeepsAtMostTenMinesOnTheRoadWhetherOrNotMonstersCome) {
    Own(kMine);
    TankBaseData kind = Kind(kMine);
    kind.baseSpeed = 20000;  // about half a second per mine
    Place(kind, 0, 0);
    auto& layer = dynamic_cast<MineTank&>(*Body(0, 0));
    const float interval = layer.attackSpeed();
    ASSERT_LT(interval, 0.6f);

    // Six intervals should give about six mines; the range from 4 to 7 leaves room for the first
    // delay and the frame steps.
    RunFor(interval * 6);
    EXPECT_GE(layer.mineList.size(), 4u);
    EXPECT_LE(layer.mineList.size(), 7u);
    RunFor(interval * 20);
    EXPECT_EQ(layer.mineList.size(), 10u);
    int lying = 0;
    // Counting the disabled bullets in the whole engine shows that a mine dropped from mineList
    // has also left the road, which the list size alone could not show.
    for (MyBullet* b : eng.FindObjectsOfType<MyBullet>())
        if (!b->isEnable()) ++lying;
    EXPECT_EQ(lying, 10) << "the eleventh mine takes the oldest off the road";
}

// With a period of 4 and a life of 1.5 seconds, the checks fall at 3.9, 4.1, 5.7 and 8.1. The
// first tornado ends near 5.5 and the second comes near 8, so the period runs from start to start
// and the life is not added to it.
TEST_F(TankGridFixture, AWindKindRaisesATornadoEverySkillFirstSecondsWithNoMonsterInRange) {
    Own(kWind);
    TankBaseData kind = Kind(kWind);
    kind.Skill_First = 4;
    kind.during = 1.5f;  // tornado life
    kind.Skill_LevelUp = kind.Skill_Merge = kind.Skill_PowerUp = 0;
    Place(kind, 0, 0);
    auto tornadoes = [&] {
        int n = 0;
        // The conditional binds more loosely than &&, so a bullet counts only when it is a sub
        // attack and its component is disabled.
        for (MyBullet* b : eng.FindObjectsOfType<MyBullet>()) n += b->bSubAttack && !b->isEnable() ? 1 : 0;
        return n;
    };
    RunFor(3.9);
    EXPECT_EQ(tornadoes(), 0);
    RunFor(0.2);
    EXPECT_EQ(tornadoes(), 1);
    RunFor(1.6);
    EXPECT_EQ(tornadoes(), 0) << "its life is over";
    RunFor(2.4);
    EXPECT_EQ(tornadoes(), 1) << "the next one four seconds after the first";
}

// An enemy close by and twelve seconds of running give the giver both a reason and the time to
// fire.
TEST_F(TankGridFixture, ABuffGiverNeverShoots) {
    Own(kSatellite);
    Own(kBow);
    Place(Kind(kSatellite), 2, 1);
    Place(Kind(kBow), 1, 1);
    Spawn(100000, {60, 0});
    RunFor(12);
    EXPECT_EQ(LastShot(Block(2, 1)), nullptr);
    EXPECT_GT(Body(1, 1)->attackDamage(), 0);
}

TEST_F(TankGridFixture, AMergedBuffGiverGivesItsLargerShareAfterTheNextBroadcast) {
    Own(kSatellite);
    Own(kBow);
    const TankBaseData giver = Kind(kSatellite);
    Place(Kind(kBow), 1, 1);
    Place(giver, 2, 1);
    Place(giver, 4, 2);
    // Taken while the giver at (2, 1) is still unmerged, as the mark that the merged share has to
    // beat.
    const int buffedOnce = Body(1, 1)->attackDamage();
    Drag(4, 2, 2, 1);
    ASSERT_NE(Info(2, 1), nullptr);
    ASSERT_EQ(Info(2, 1)->tankMergeLv, 1);
    EXPECT_GT(Body(1, 1)->attackDamage(), buffedOnce);
    // One entry means that the merged giver's buff took the place of the old one and was not added
    // beside it.
    ASSERT_EQ(Body(1, 1)->dic_Buff.size(), 1u);
    EXPECT_FLOAT_EQ(Body(1, 1)->dic_Buff.begin()->second.at(0).buffValue, Info(2, 1)->BuffValue());
}
