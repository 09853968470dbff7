// Monsters on the looping road: leg order, facings, speed, the battle freeze; the laser's end
// marker running back along the road.
#include <cmath>
#include <string>

#include "battle/tanks/LaserTankMover.h"
#include "battle/shots/MyBullet.h"
#include "BattleFieldFixture.h"

namespace {
// The underscores on both sides make the direction match as a whole part of a name such as
// "enemy_bat_front_1".
bool Shows(const std::string& sprite, const std::string& direction) {
    return sprite.find("_" + direction + "_") != std::string::npos;
}
}  // namespace

TEST_F(BattleFieldFixture, AMonsterWalksTheLoopLegByLegFacingEachLeg) {
    // Legs at speed 1: start 1 s, then 3, 8, 6, 8 and 3 s, each ending at a 0.1 s poll.
    EnemyTank& unit = Walker(Monster(1.0f));
    EXPECT_EQ(Where(unit), kStart);
    struct Check {
        double at;
        int next;
        const char* picture;
    };
    // The legs end at about 1, 4, 12, 18, 26 and 29 s, each a little late because of the poll, so
    // every sample falls well inside a leg. The index is -1 on the start leg, then runs 1, 2, 3,
    // 4, 0 and again 1.
    const Check checks[] = {{0.5, -1, "front"}, {2.5, 1, "left"},  {8.0, 2, "front"}, {15.0, 3, "right"},
                            {22.0, 4, "back"},  {27.8, 0, "left"}, {31.5, 1, "left"}};
    double now = 0;
    for (const Check& c : checks) {
        // The table holds absolute times while RunFor takes a span, hence the difference.
        RunFor(c.at - now);
        now = c.at;
        EXPECT_EQ(unit.nextWayindex(), c.next) << "at " << c.at << " s";
        EXPECT_TRUE(Shows(Frame(unit), c.picture)) << "at " << c.at << " s: " << Frame(unit);
    }
    // Second time round on the top leg, between waypoints 0 and 1.
    const engine::Vec2 p = Where(unit);
    EXPECT_FLOAT_EQ(p.y, 400.0f);
    // Waypoint 0 is at x 0 and waypoint 1 at -300. About 2.5 s into this 3 s leg the unit is near
    // -250, less what the polls cost.
    EXPECT_LT(p.x, 0.0f);
    EXPECT_GT(p.x, -300.0f);
}

TEST_F(BattleFieldFixture, TheMonstersSpeedScalesItsPace) {
    EnemyTank& slow = Walker(Monster(1.0f));
    EnemyTank& fast = Walker(Monster(2.0f));
    RunFor(0.7);
    // The start leg takes 1 s at speed 1 but 0.5 s at speed 2, so after 0.7 s only the fast unit
    // has turned onto the next leg.
    EXPECT_EQ(slow.nextWayindex(), -1);
    EXPECT_EQ(fast.nextWayindex(), 1);
    // Speed 1 covers 100 canvas units per second, so 0.7 s takes the unit 70 units down from 500.
    EXPECT_NEAR(Where(slow).y, 430.0f, 2.0f);
}

TEST_F(BattleFieldFixture, AFreezeStopsTheMonsterWithinATenthAndTheResumeRestoresItsSlowedPace) {
    Own(2);
    EnemyTank& unit = Walker(Monster(1.0f));
    RunFor(2.0);
    TankBaseData ice = Kind(2);
    ASSERT_EQ(ice.bulletTypeA, BULLET_TYPE::MOVE_DECREASE);
    unit.Attacked(1, &unit.GetTransform(), std::make_shared<TankInfo>(ice, 77), false);
    const float slowed = 1.0f - ice.Skill_First * 0.01f;
    EXPECT_FLOAT_EQ(Speed(unit), slowed);

    TogglePause();
    // The walk notices the pause at its 0.1 s poll, so the speed is only sure to be 0 after that
    // time. The position is recorded afterwards for the same reason.
    RunFor(0.1);
    EXPECT_FLOAT_EQ(Speed(unit), 0.0f);
    const engine::Vec2 held = Where(unit);
    RunFor(3.0);
    EXPECT_EQ(Where(unit), held);
    EXPECT_FLOAT_EQ(Speed(unit), 0.0f) << "a frozen battle does not run out the slow";
    TogglePause();
    RunFor(0.1);
    // Coming back at 1.0 would mean that the freeze had dropped the slow.
    EXPECT_FLOAT_EQ(Speed(unit), slowed);
}

TEST_F(BattleFieldFixture, ResumingLetsAStunnedMonsterWalkOn) {
    Own(5);
    EnemyTank& unit = Walker(Monster(1.0f));
    TankBaseData shield = Kind(5);
    ASSERT_EQ(shield.bulletTypeA, BULLET_TYPE::RIGIDSHOT);
    shield.Skill_First = 100;  // a sure stun
    unit.Attacked(1, &unit.GetTransform(), std::make_shared<TankInfo>(shield, 78), false);
    EXPECT_FLOAT_EQ(Speed(unit), 0.0f);
    TogglePause();
    RunFor(0.2);
    TogglePause();
    RunFor(0.2);
    // The resume gives back the full walking pace. Putting back the pace held before the pause, as
    // happens with the slow, would leave the unit standing at 0.
    EXPECT_FLOAT_EQ(Speed(unit), 1.0f);
}

TEST_F(BattleFieldFixture, TheLaserMarkerRunsBackAlongTheRoadAtHalfTheStartLegPerSecond) {
    Own(12);
    EnemyTank& target = Walker(Monster(1.0f));
    // 1 s goes on the start leg and 1.5 s on the 3 s top leg, so the target stands near x -150.
    RunFor(2.5);  // half way along the top leg towards waypoint 1
    ASSERT_EQ(target.nextWayindex(), 1);
    const float x0 = Where(target).x;
    MyBullet& beam = *grid->GetNextBullet();
    beam.Owner().SetParent(&Block(2, 1).Owner(), false);
    beam.InitBullet();
    TankBaseData laser = Kind(12);
    // Longer than the 4 s this test runs, so the beam and its marker are still there at the last
    // check.
    laser.during = 10.0f;
    beam.Shoot(&target.GetTransform(), 1, std::make_shared<TankInfo>(laser, 79));
    RunFor(1.0);
    LaserTankMover* marker = beam.laserMover();
    ASSERT_NE(marker, nullptr);
    const engine::Vec3 p = marker->GetTransform().LocalPosition();
    // The marker keeps to the height of the top leg and moves only in x, against the monster's
    // direction: the monster's x falls while the marker's grows.
    EXPECT_FLOAT_EQ(p.y, 400.0f);
    // One second less the first frame, at 50 canvas units per second, towards waypoint 0.
    EXPECT_NEAR(p.x, x0 + 50.0f * (1.0f - 1.0f / 60.0f), 1.5f);
    RunFor(3.0);
    // Four seconds at 50 units take the marker from about -150 to about 50. Waypoint 0 is at x 0,
    // so it must have passed that point without stopping.
    EXPECT_NEAR(marker->GetTransform().LocalPosition().x, 50.0f, 30.0f) << "past waypoint 0, on towards waypoint 4";
}

TEST_F(BattleFieldFixture, AHeldMonsterIsTintedByWhatHoldsItUntilItLetsGo) {
    auto tint = [](const EnemyTank& unit) { return unit.Owner().FindPath("MoveImage/Frame1")->GetComponent<engine::Image>()->GetColor(); };
    const struct {
        int kind;
        BULLET_TYPE type;
    } cases[] = {{2, BULLET_TYPE::MOVE_DECREASE}, {4, BULLET_TYPE::CONTINUOUS}, {5, BULLET_TYPE::RIGIDSHOT}};
    std::vector<engine::Color> seen;
    for (const auto& c : cases) {
        // A fresh field for each kind, so no tint or effect of the previous kind can reach the
        // next unit.
        BattleField field;
        field.Own(c.kind);
        EnemyTank& unit = field.Walker(Monster(1.0f, 100000));
        TankBaseData kind = field.Kind(c.kind);
        ASSERT_EQ(kind.bulletTypeA, c.type);
        kind.Skill_First = 100;  // a sure stun for the stunning kind
        auto info = std::make_shared<TankInfo>(kind, 80);
        unit.Attacked(1, &unit.GetTransform(), info, false);
        field.Step();
        EXPECT_FALSE(tint(unit) == engine::Color::White()) << kind.tankindex;
        seen.push_back(tint(unit));
        // The slow takes its length from BuffValue(), the other two from the kind's own duration.
        // The extra 0.5 s below lets the effect end before the tint is checked.
        const float held = c.type == BULLET_TYPE::MOVE_DECREASE ? info->BuffValue() : kind.during;
        field.RunFor(held + 0.5);
        EXPECT_TRUE(tint(unit) == engine::Color::White()) << kind.tankindex;
    }
    // The colours are in the order of the cases: slow, damage over time, stun.
    EXPECT_FALSE(seen[0] == seen[1]);
    EXPECT_FALSE(seen[1] == seen[2]);
}
