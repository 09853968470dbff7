// Monsters taking hits, dying once, and carrying slows, stuns and damage over time.
#include <vector>

#include "battle/shots/DebuffAttack.h"
#include "EnemyFixture.h"
#include "engine/ui/Image.h"

namespace {

// Only the index and bullet type vary; each test adds the skill, tick and duration fields its
// effect needs. The index has to match the one given to Own(), because a kind missing from the
// deck gets a slow of 0 s.
TankBaseData EnemyKind(int index, BULLET_TYPE type) {
    TankBaseData k;
    k.tankindex = index;
    k.tankName = "Test Tank";
    k.bulletTypeA = type;
    k.explosionSound = "-";
    return k;
}

// A slowing kind: 30 % slower for `seconds`, applied once at the hit.
TankBaseData Ice(float seconds) {
    TankBaseData ice = EnemyKind(2, BULLET_TYPE::MOVE_DECREASE);
    // A percentage: 30 leaves a factor of 0.7, so a unit of speed 1.5 drops to 1.05.
    ice.Skill_First = 30;
    // -1 marks an effect applied once. The poison tests put 1 here instead, which is the number of
    // seconds between ticks.
    ice.continuousTime = -1;
    ice.during = seconds;
    return ice;
}

// Neither lookup is checked, so the unit must keep a child at this path with an Image on it.
float BarFill(const EnemyTank& unit) {
    return unit.Owner().FindPath("HpBarBG/HpBar")->GetComponent<engine::Image>()->FillAmount();
}

}  // namespace

TEST_F(EnemyFixture, HitPointsGrowWithLevelAndTheBarFollowsTheHits) {
    // At level 3 the growth of 20 counts three times: 100 + 3 * 20 = 160.
    EnemyTank& unit = Spawn(Monster(100, 20), {}, 3);
    EXPECT_FLOAT_EQ(unit.myOriginHP(), 160.0f);
    EXPECT_FLOAT_EQ(BarFill(unit), 1.0f);
    unit.Attacked(100, &unit.GetTransform(), Tank(EnemyKind(0, BULLET_TYPE::NORMAL)), false);
    EXPECT_FLOAT_EQ(unit.CurrentHP(), 60.0f);
    // The bar shows current over original hit points: 60 / 160 = 0.375.
    EXPECT_FLOAT_EQ(BarFill(unit), 0.375f);
    EXPECT_FALSE(unit.isDead());
}

TEST_F(EnemyFixture, DeathIsReportedOnceAndLaterHitsStillCount) {
    EnemyTank& unit = Spawn(Monster(50));
    std::vector<EnemyTank*> deaths;
    unit.Del_EnemyDie = [&](EnemyTank* t) { deaths.push_back(t); };
    const TankInfoPtr tank = Tank(EnemyKind(0, BULLET_TYPE::NORMAL));
    unit.Attacked(30, &unit.GetTransform(), tank, false);
    EXPECT_TRUE(deaths.empty());
    unit.Attacked(30, &unit.GetTransform(), tank, false);
    // This hit lands on a unit that is already dead. It must not call Del_EnemyDie again, yet it
    // still subtracts: 50 - 3 * 30 = -40, so hit points are not clamped at zero.
    unit.Attacked(30, &unit.GetTransform(), tank, false);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], &unit);
    EXPECT_TRUE(unit.isDead());
    EXPECT_FALSE(unit.bReady);
    EXPECT_FLOAT_EQ(unit.CurrentHP(), -40.0f);
}

TEST_F(EnemyFixture, ResetRemovesTheUnitSilently) {
    EnemyTank& unit = Spawn(Monster(50));
    bool died = false;
    unit.Del_EnemyDie = [&](EnemyTank*) { died = true; };
    // Damage of -1 without attacker or tank is the removal request, not a hit: the unit counts as
    // dead, its object goes inactive and the bar empties, but Del_EnemyDie stays silent, so a
    // listener sees no kill.
    unit.Attacked(-1, nullptr, nullptr, false);
    EXPECT_TRUE(unit.isDead());
    EXPECT_FALSE(unit.Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(BarFill(unit), 0.0f);
    EXPECT_FALSE(died);
}

TEST_F(EnemyFixture, FlyingUnitsCarryTheirPictureAndHitBoxHigher) {
    EnemyTank& flyer = Spawn(Monster(50, 0, 1, true));
    EnemyTank& walker = Spawn(Monster(50));
    // Picture and collider must rise by the same amount, or shots would hit beside the drawn unit.
    EXPECT_FLOAT_EQ(flyer.Owner().FindChild("MoveImage")->GetTransform().LocalPosition().y, EnemyTank::flyingY);
    EXPECT_FLOAT_EQ(flyer.GetComponent<engine::BoxCollider2D>()->Offset().y, EnemyTank::flyingY);
    EXPECT_FLOAT_EQ(walker.Owner().FindChild("MoveImage")->GetTransform().LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(walker.GetComponent<engine::BoxCollider2D>()->Offset().y, 0.0f);
}

TEST_F(EnemyFixture, SlowLastsItsDurationAndASecondSlowKeepsTheUnitSlowed) {
    const TankBaseData ice = Ice(2.0f);
    Own(2);
    EnemyTank& unit = Spawn(Monster(10000, 0, 1.5f));
    EXPECT_FLOAT_EQ(Speed(unit), 1.5f);

    // Every Tank(ice) call stands for another attacking tank, so the two hits carry separate
    // slows: one from 0 to 2 s, the other from 1 to 3 s.
    unit.Attacked(10, &unit.GetTransform(), Tank(ice), false);
    EXPECT_FLOAT_EQ(Speed(unit), 1.5f * 0.7f);
    RunFor(1.0);
    // A second slowing tank, one second later: its slow outlasts the first.
    unit.Attacked(10, &unit.GetTransform(), Tank(ice), false);
    RunFor(1.1);
    // At 2.1 s the first slow has ended and must not restore full speed while the second runs. The
    // factor also stays 0.7; two slows do not multiply to 0.49.
    EXPECT_FLOAT_EQ(Speed(unit), 1.5f * 0.7f) << "the second slow is still running";
    RunFor(1.0);
    EXPECT_FLOAT_EQ(Speed(unit), 1.5f);
    // A finished slow takes its component away, unlike damage over time, whose component waits for
    // the next hit.
    EXPECT_TRUE(unit.Owner().GetComponents<DebuffAttack>().empty());
}

TEST_F(EnemyFixture, ARepeatedHitRestartsTheSlowWithoutApplyingItAgain) {
    const TankBaseData ice = Ice(2.0f);
    Own(2);
    EnemyTank& unit = Spawn(Monster(10000, 0, 1.0f));
    // The same pointer is passed to both hits, and that is what makes the second one restart the
    // running slow instead of adding another.
    const TankInfoPtr tank = Tank(ice);
    unit.Attacked(10, &unit.GetTransform(), tank, false);
    RunFor(1.5);
    unit.Attacked(10, &unit.GetTransform(), tank, false);
    RunFor(1.5);
    // Now at 3.0 s. The first slow alone would have ended at 2.0 s; restarted at 1.5 s it runs
    // until 3.5 s, so the check at 3.6 s finds full speed.
    EXPECT_FLOAT_EQ(Speed(unit), 0.7f) << "the duration restarted with the second hit";
    EXPECT_EQ(unit.Owner().GetComponents<DebuffAttack>().size(), 1u);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(Speed(unit), 1.0f);
}

TEST_F(EnemyFixture, DamageOverTimeTicksEachSecondForItsDurationWithoutNewDebuffs) {
    TankBaseData poison = EnemyKind(4, BULLET_TYPE::CONTINUOUS);
    poison.continuousTime = 1;
    // Half a second past the third tick, so the ticks at 1, 2 and 3 s are clearly inside the
    // duration and the one at 4 s clearly outside.
    poison.during = 3.5f;
    Own(4);
    EnemyTank& unit = Spawn(Monster(1000));
    const TankInfoPtr tank = Tank(poison);
    unit.Attacked(10, &unit.GetTransform(), tank, false);
    EXPECT_FLOAT_EQ(unit.CurrentHP(), 990.0f);
    // The hit itself costs 10 at once, but the first tick waits a full second.
    RunFor(0.9);
    EXPECT_FLOAT_EQ(unit.CurrentHP(), 990.0f);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(unit.CurrentHP(), 980.0f);
    RunFor(2.0);
    // At 3.1 s three ticks have followed the hit: 1000 - 10 - 3 * 10 = 960.
    EXPECT_FLOAT_EQ(unit.CurrentHP(), 960.0f);
    RunFor(2.0);
    EXPECT_FLOAT_EQ(unit.CurrentHP(), 960.0f) << "no tick after 3.5 s";
    // The component stays for the next hit of the same tank.
    EXPECT_EQ(unit.Owner().GetComponents<DebuffAttack>().size(), 1u);
}

TEST_F(EnemyFixture, DamageOverTimeThatKillsEndsWithTheUnit) {
    TankBaseData poison = EnemyKind(4, BULLET_TYPE::CONTINUOUS);
    poison.continuousTime = 1;
    poison.during = 5.0f;
    Own(4);
    EnemyTank& unit = Spawn(Monster(25));
    int deaths = 0;
    unit.Del_EnemyDie = [&](EnemyTank*) { ++deaths; };
    unit.Attacked(10, &unit.GetTransform(), Tank(poison), false);
    // The hit leaves 15, the tick at 1 s leaves 5 and the one at 2 s kills at -5. Running on to
    // 4.5 s gives the ticks at 3 and 4 s a chance to show up if death did not stop them.
    RunFor(4.5);
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(unit.CurrentHP(), -5.0f) << "ticks stop at death";
    EXPECT_TRUE(unit.Owner().GetComponents<DebuffAttack>().empty());
}

TEST_F(EnemyFixture, StunChanceCountsRollsFromZeroToTheChanceInclusive) {
    // Each stun start adds one debuff component (one attacking tank per hit), so the count of
    // components is the count of rolls at or below 25 among the rolls the hits drew.
    TankBaseData shield = EnemyKind(5, BULLET_TYPE::RIGIDSHOT);
    shield.Skill_First = 25;
    shield.continuousTime = -1;
    shield.during = 10.0f;
    Own(5);
    // Enough hit points to outlive 400 hits, since death would clear the components being counted.
    EnemyTank& unit = Spawn(Monster(1000000));
    // Seeded after Spawn, so nothing drawn while spawning can shift the sequence. The mirror stays
    // in step only while each hit draws exactly one number from the shared generator; another draw
    // in the hit path would break the count.
    engine::Random::Shared().Seed(99);
    engine::Random mirror(99);
    int expected = 0;
    for (int i = 0; i < 400; ++i) {
        unit.Attacked(1, &unit.GetTransform(), Tank(shield), false);
        if (mirror.Range(0, 101) <= 25) ++expected;
    }
    // No frame is stepped during the loop, so none of the 10 s stuns can have ended before they
    // are counted.
    EXPECT_EQ(static_cast<int>(unit.Owner().GetComponents<DebuffAttack>().size()), expected);
    // A chance of about one in four over 400 hits gives roughly 100 stuns. The wide bounds only
    // guard against a mirror that agrees with the unit on a useless sequence.
    EXPECT_GT(expected, 60);
    EXPECT_LT(expected, 150);
    EXPECT_FLOAT_EQ(Speed(unit), 0.0f) << "stunned units stand";
}

TEST_F(EnemyFixture, TheStunEndsWithItsDuration) {
    TankBaseData shield = EnemyKind(5, BULLET_TYPE::RIGIDSHOT);
    shield.Skill_First = 100;  // always
    shield.continuousTime = -1;
    shield.during = 1.0f;
    Own(5);
    EnemyTank& unit = Spawn(Monster(1000, 0, 1.2f));
    unit.Attacked(1, &unit.GetTransform(), Tank(shield), false);
    EXPECT_FLOAT_EQ(Speed(unit), 0.0f);
    RunFor(1.1);
    EXPECT_FLOAT_EQ(Speed(unit), 1.2f);
}

TEST_F(EnemyFixture, KindsOutsideTheDeckHaveNoSkillValue) {
    // The slow of a kind the deck does not hold lasts 0 s.
    const TankBaseData ice = Ice(2.0f);
    EnemyTank& unit = Spawn(Monster(1000, 0, 1.0f));
    unit.Attacked(1, &unit.GetTransform(), Tank(ice), false);
    // With no Own() call the slow lasts 0 s, so a single frame is enough to end it.
    eng.Step();
    EXPECT_FLOAT_EQ(Speed(unit), 1.0f);
}
