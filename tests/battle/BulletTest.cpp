// Bullets in a live field: direct hits, splashes and barriers, anti-air extras, mines, tornadoes
// and laser beams.
#include <string>
#include <vector>

#include "battle/enemies/AttackBlock.h"
#include "battle/tanks/LaserTankMover.h"
#include "battle/tanks/MyTankController.h"
#include "scenes/TankTemplates.h"
#include "EnemyFixture.h"

namespace {

// A minimal kind record for one shot. The default reach ENEMY_FLY hits ground monsters as well as
// flyers, while ENEMY_TERRIER leaves flyers out; a splash of 0 means a direct hit on the target
// alone.
TankBaseData Kind(int index, BULLET_TYPE type, TANKTYPE reach = TANKTYPE::ENEMY_FLY, int splash = 0) {
    TankBaseData k;
    k.tankindex = index;
    k.tankName = "Test Tank";
    k.bulletTypeA = type;
    k.tanktype = reach;
    k.SplashRange = splash;
    k.fire_sound = "none";
    k.explosionSound = "-";
    return k;
}

// Adds the tank grid controller to the monster field. The tornado and laser tests look into it for
// what a shot leaves behind: the pooled effect under bulletArea and the entries of laserMoverList.
// Init runs after the templates have configured the controller.
struct BulletFixture : EnemyFixture {
    MyTankController* grid = nullptr;

    BulletFixture() {
        engine::SceneObject& area = canvas->CreateChild("TankArea");
        grid = &area.AddComponent<MyTankController>();
        TankTemplates::Configure(*grid);
        grid->Init();
    }

    // A barrier with `hits` left, standing at canvas point `at`.
    AttackBlock& Barrier(engine::Vec2 at, int hits) {
        // The block gets no position of its own: SetBlock puts it where the anchor stands. Each
        // call makes a new anchor, so two barriers never share one.
        engine::SceneObject& anchor = canvas->CreateChild("Anchor");
        anchor.GetTransform().SetLocalPosition(at);
        engine::SceneObject* o = eng.Res().Instantiate(EnemyTemplates::ATTACK_BLOCK, canvas);
        AttackBlock& barrier = *o->GetComponent<AttackBlock>();
        barrier.SetBlock(&anchor.GetTransform(), AttackBlock::E_BLOCK_TOWARD::E_TOP, hits);
        return barrier;
    }

    // Fires at `target` and runs until the bullet is back in the pool (or `limit` seconds).
    MyBullet& FireAt(EnemyTank& target, const TankBaseData& kind, int damage, double limit = 3.0) {
        // isEnable() is true when the bullet is free again, not while it flies. The default limit
        // of 3 s is 180 frames; the loop also ends there with the bullet still out, so a test that
        // needs the shot to be over has to check isEnable() itself.
        MyBullet& bullet = Bullet();
        bullet.Shoot(&target.GetTransform(), damage, Tank(kind));
        for (int i = 0; i < static_cast<int>(limit * 60) && !bullet.isEnable(); ++i) eng.Step();
        return bullet;
    }

    // Total damage taken since the spawn. The tests give their units 1000 HP, far above the damage
    // dealt, so no hit kills and the loss equals the sum of the hits.
    static float Lost(const EnemyTank& unit) { return unit.myOriginHP() - unit.CurrentHP(); }
};

}  // namespace

TEST_F(BulletFixture, AnOrdinaryShotReachesItsTargetAndReturnsToThePool) {
    EnemyTank& unit = Spawn(Monster(1000), {200, 0});
    MyBullet& bullet = FireAt(unit, Kind(0, BULLET_TYPE::NORMAL), 37);
    EXPECT_TRUE(bullet.isEnable());
    EXPECT_FALSE(bullet.Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(Lost(unit), 37.0f);
}

TEST_F(BulletFixture, AShotAtATargetThatDiesInFlightHidesWithoutDamage) {
    EnemyTank& target = Spawn(Monster(1000), {300, 0});
    MyBullet& bullet = Bullet();
    bullet.Shoot(&target.GetTransform(), 50, Tank(Kind(0, BULLET_TYPE::NORMAL)));
    // One frame puts the bullet on its way without letting it arrive, so that the death below
    // happens in flight.
    eng.Step();
    target.SetDead();
    // Read after SetDead, so that the comparison covers only what the bullet does in the next
    // frame and not what dying itself does to the HP.
    const float hp = target.CurrentHP();
    eng.Step();
    EXPECT_TRUE(bullet.isEnable());
    EXPECT_FLOAT_EQ(target.CurrentHP(), hp);
}

// One fresh field per case.
TEST(BulletSplash, ABarrierInsideTheSplashShieldsEveryone) {
    struct Case {
        bool barrier;
        float expectedLoss;
    };
    // Both units lie inside the splash of 100: the neighbour is 30 right and 30 up from the
    // target, about 42 units away. Without a barrier each loses the full 40; with one even the
    // unit that was aimed at loses nothing.
    for (const Case c : {Case{false, 40.0f}, Case{true, 0.0f}}) {
        EnemyField field;
        EnemyTank& unit = field.Spawn(EnemyField::Monster(1000), {200, 0});
        EnemyTank& neighbour = field.Spawn(EnemyField::Monster(1000), {230, 30});
        AttackBlock* block = nullptr;
        if (c.barrier) {
            engine::SceneObject& anchor = field.canvas->CreateChild("Anchor");
            // 70 units above the target: off the line of the shot but within the splash radius of
            // 100.
            anchor.GetTransform().SetLocalPosition({200, 70});
            block = field.eng.Res().Instantiate(EnemyTemplates::ATTACK_BLOCK, field.canvas)->GetComponent<AttackBlock>();
            block->SetBlock(&anchor.GetTransform(), AttackBlock::E_BLOCK_TOWARD::E_TOP, 5);
        }
        MyBullet& bullet = field.Bullet();
        bullet.Shoot(&unit.GetTransform(), 40, field.Tank(Kind(0, BULLET_TYPE::NORMAL, TANKTYPE::ENEMY_TERRIER, 100)));
        for (int i = 0; i < 120 && !bullet.isEnable(); ++i) field.eng.Step();
        EXPECT_TRUE(bullet.isEnable());
        EXPECT_FLOAT_EQ(BulletFixture::Lost(unit), c.expectedLoss) << "barrier " << c.barrier;
        EXPECT_FLOAT_EQ(BulletFixture::Lost(neighbour), c.expectedLoss) << "barrier " << c.barrier;
        if (block) {
            // Shielding a splash costs the barrier none of its hits, unlike a tornado or a laser
            // beam, which each take one.
            EXPECT_EQ(block->blockCount, 5) << "the shot itself never touched the barrier";
        }
    }
}

TEST(BulletSplash, AntiAirKindsAddTheirShareAgainstFlyersInHitsAndSplashes) {
    struct Case {
        int splash;
        bool flying;
        float expected;
    };
    // Against a flyer 100 + 0.5 * 100 = 150, against a walker plain 100. The splash cases expect
    // the same numbers, so the target is not charged twice for being both the one hit and inside
    // the circle.
    for (const Case c : {Case{0, true, 150}, Case{0, false, 100}, Case{80, true, 150}, Case{80, false, 100}}) {
        EnemyField field;
        // The kind goes into the deck before the shot, because the fixture relies on the deck for
        // real skill values.
        field.Own(3);
        TankBaseData multi = Kind(3, BULLET_TYPE::AIR_ADD, TANKTYPE::ENEMY_FLY, c.splash);
        multi.Skill_First = 50;  // 0.5 of the damage extra
        EnemyTank& unit = field.Spawn(EnemyField::Monster(1000, 0, 1, c.flying), {200, 0});
        MyBullet& bullet = field.Bullet();
        bullet.Shoot(&unit.GetTransform(), 100, field.Tank(multi));
        for (int i = 0; i < 120 && !bullet.isEnable(); ++i) field.eng.Step();
        EXPECT_FLOAT_EQ(BulletFixture::Lost(unit), c.expected) << "splash " << c.splash << " flying " << c.flying;
    }
}

TEST_F(BulletFixture, AGroundOnlySplashSparesFlyersInsideItsCircle) {
    EnemyTank& target = Spawn(Monster(1000), {200, 0});
    // A flyer's hit box sits 50 above its position, so this one is at about (220, 10), closer to
    // the impact than the walker. Only its being a flyer can spare it, not the distance.
    EnemyTank& flyer = Spawn(Monster(1000, 0, 1, true), {220, -40});
    EnemyTank& walker = Spawn(Monster(1000), {240, 20});
    FireAt(target, Kind(0, BULLET_TYPE::NORMAL, TANKTYPE::ENEMY_TERRIER, 100), 25);
    EXPECT_FLOAT_EQ(Lost(target), 25.0f);
    EXPECT_FLOAT_EQ(Lost(walker), 25.0f);
    EXPECT_FLOAT_EQ(Lost(flyer), 0.0f);
}

TEST_F(BulletFixture, AMineWaitsOnTheRoadForTheFirstLivingGroundMonster) {
    Own(8);
    EnemyTank& flyer = Spawn(Monster(1000, 0, 1, true), {-300, -300});
    EnemyTank& walker = Spawn(Monster(1000), {-300, 300});
    MyBullet& mine = Bullet();
    // Road point in world units: canvas (150, 0).
    mine.PlacedMine({1.5f, 0, 0}, 60, Tank(Kind(8, BULLET_TYPE::MINE, TANKTYPE::ENEMY_TERRIER)));
    // Time for the mine to land. Both monsters start far from the road point, so nothing can set
    // it off before the checks.
    RunFor(0.5);
    EXPECT_EQ(mine.Owner().Parent(), enemies) << "a landed mine lies under the monsters";
    // Being the first child puts the mine before every monster in sibling order, and so beneath
    // them.
    EXPECT_EQ(enemies->Child(0), &mine.Owner());

    flyer.GetTransform().SetLocalPosition({150, -50});  // its hit box is 50 higher, on the mine
    RunFor(0.1);
    EXPECT_FALSE(mine.isEnable()) << "flyers pass over mines";
    EXPECT_FLOAT_EQ(Lost(flyer), 0.0f);

    // The walker steps on the point the flyer has just crossed. The mine goes off, deals its 60
    // and is free again, which also shows that the flyer did not use it up.
    walker.GetTransform().SetLocalPosition({150, 0});
    RunFor(0.1);
    EXPECT_TRUE(mine.isEnable());
    EXPECT_FLOAT_EQ(Lost(walker), 60.0f);
}

TEST_F(BulletFixture, ATornadoHitsOncePerEntryAndVanishesAfterItsLife) {
    Own(10);
    TankBaseData wind = Kind(10, BULLET_TYPE::WIND);
    wind.during = 3.0f;  // the tornado's life in seconds
    EnemyTank& unit = Spawn(Monster(1000), {-400, 0});
    MyBullet& tornado = Bullet();
    // World (2, 0) is canvas (200, 0) at the field's scale of 0.01, the point where the unit is
    // put below.
    tornado.SubAttack({2.0f, 0, 0}, 10, Tank(wind));
    EXPECT_TRUE(tornado.bSubAttack);
    RunFor(0.1);
    unit.GetTransform().SetLocalPosition({200, 0});
    // Half a second is 30 frames inside the tornado, yet the loss stays at a single hit of 10.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(Lost(unit), 10.0f) << "standing inside counts once";
    // The unit must spend some frames outside for its leaving to be noticed; only then does coming
    // back count as a new entry.
    unit.GetTransform().SetLocalPosition({-400, 0});
    RunFor(0.1);
    unit.GetTransform().SetLocalPosition({200, 10});
    RunFor(0.1);
    EXPECT_FLOAT_EQ(Lost(unit), 20.0f) << "a new entry is a new hit";
    EXPECT_FALSE(tornado.isEnable());
    // 0.1 + 0.5 + 0.1 + 0.1 = 0.8 s have passed, so this brings the total to 3.1 s, just beyond
    // the life of 3 s.
    RunFor(2.3);
    EXPECT_TRUE(tornado.isEnable()) << "gone after 3 s";
    // The effect went back to the pool.
    EXPECT_NE(grid->bulletArea->FindChild(BulletTemplates::TORNADO_NAME), nullptr);
}

TEST_F(BulletFixture, ATornadoOnABarrierSpendsOneHitAndVanishes) {
    Own(10);
    TankBaseData wind = Kind(10, BULLET_TYPE::WIND);
    wind.during = 3.0f;
    AttackBlock& barrier = Barrier({200, 0}, 3);
    MyBullet& tornado = Bullet();
    tornado.SubAttack({2.0f, 0, 0}, 10, Tank(wind));
    // Far short of the 3 s life, so a tornado that is free again by now was ended by the barrier
    // and not by its own clock.
    RunFor(0.2);
    EXPECT_EQ(barrier.blockCount, 2);
    EXPECT_TRUE(tornado.isEnable());
}

TEST_F(BulletFixture, ALaserHitsEveryMonsterInTheBeamOnceAndLateComersAtTheNextTick) {
    Own(12);
    TankBaseData laser = Kind(12, BULLET_TYPE::SATELLITE);
    laser.during = 1.5f;  // the beam's life in seconds
    std::vector<EnemyTank*> line;
    // Five units from x = 100 to 300 in steps of 50. The beam is aimed at the last one, so it has
    // to pass over all the others.
    for (int i = 0; i < 5; ++i) line.push_back(&Spawn(Monster(1000), {100.0f + 50.0f * static_cast<float>(i), 0}));
    EnemyTank& late = Spawn(Monster(1000), {-400, -400});
    MyBullet& beam = Bullet();
    beam.Shoot(&line.back()->GetTransform(), 30, Tank(laser));
    RunFor(0.05);
    for (EnemyTank* unit : line) EXPECT_FLOAT_EQ(Lost(*unit), 0.0f) << "the first tick only aims";
    RunFor(0.15);
    for (EnemyTank* unit : line) EXPECT_FLOAT_EQ(Lost(*unit), 30.0f);
    // Moved into the beam 0.2 s after the shot, when the others have already been hit. The 0.11 s
    // that follow are enough for one more tick, which must hit the newcomer and leave the others
    // alone.
    late.GetTransform().SetLocalPosition({175, 5});
    RunFor(0.11);
    EXPECT_FLOAT_EQ(Lost(late), 30.0f);
    // Now at 1.11 s, with the beam still alive for its 1.5 s. Further ticks have passed, but a
    // unit that was hit once is not hit again.
    RunFor(0.8);
    for (EnemyTank* unit : line) EXPECT_FLOAT_EQ(Lost(*unit), 30.0f) << "once per beam";
    EXPECT_FLOAT_EQ(Lost(late), 30.0f);
    // The total of 1.71 s is past the beam's life. The marker stays in laserMoverList with bDone
    // set instead of being removed, so the list still has one entry.
    RunFor(0.6);
    EXPECT_TRUE(beam.isEnable()) << "the beam ends with its marker";
    ASSERT_EQ(grid->laserMoverList.size(), 1u);
    EXPECT_TRUE(grid->laserMoverList[0]->bDone);
}

TEST_F(BulletFixture, ABarrierInTheBeamShieldsTheMonstersAndCostsOneHitPerBeam) {
    Own(12);
    TankBaseData laser = Kind(12, BULLET_TYPE::SATELLITE);
    laser.during = 1.0f;
    EnemyTank& near = Spawn(Monster(1000), {80, 0});
    EnemyTank& far = Spawn(Monster(1000), {300, 0});
    // The barrier stands between the two units. The near one, at 80, is on the firing side of it
    // and is spared too, so a barrier shields the whole beam and not just what lies behind it.
    AttackBlock& barrier = Barrier({180, 0}, 5);
    MyBullet& beam = Bullet();
    beam.Shoot(&far.GetTransform(), 30, Tank(laser));
    // Longer than the beam's 1 s life, so all its ticks are over: they cost the barrier one hit
    // together, 5 to 4, and not one each.
    RunFor(1.2);
    EXPECT_EQ(barrier.blockCount, 4);
    EXPECT_FLOAT_EQ(Lost(far), 0.0f);
    EXPECT_FLOAT_EQ(Lost(near), 0.0f);
    EXPECT_TRUE(beam.isEnable());
}
