// The decorative hopping monster: its atlas, frames and hop.
#include <gtest/gtest.h>

#include "battle/enemies/MonsterAnimation.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"

namespace {
// A mascot resting at y 20 whose image starts on the atlas "Any", so a test can tell that
// MonsterAnimation replaced it.
struct Hopper {
    engine::Engine eng{engine::EngineConfig{::testing::TempDir(), ::testing::TempDir(), 3, true}};
    engine::Scene& scene = eng.CreateScene("Lobby");
    MonsterAnimation* hop = nullptr;
    engine::Image* image = nullptr;

    Hopper(bool boss, int chapter) {
        scene.Activate();
        auto o = engine::SceneObject::Create("Mascot");
        o->GetTransform().SetLocalPosition({10, 20, 0});
        image = &o->AddComponent<engine::Image>(engine::AtlasSprite{"Any", boss ? "boss_tyrant_front_1" : "enemy_bat_front_1"});
        // All settings are made before AddRoot puts the object into the active scene, so the
        // animation starts with the right boss flag and chapter. The two raw pointers stay good,
        // as the move hands over ownership and not the object.
        hop = &o->AddComponent<MonsterAnimation>();
        hop->isBoss = boss;
        hop->chapterNum = chapter;
        hop->_rePlayTime = 2.0f;
        scene.AddRoot(std::move(o));
    }
    float Y() const { return hop->GetTransform().LocalPosition().y; }
};
}  // namespace

TEST(MonsterAnimation, HopsUpAndDownThroughItsThreeFramesFromTheChaptersAtlas) {
    Hopper h(false, 3);
    // Only the atlas changes; the sprite name is kept.
    EXPECT_EQ(h.image->GetSprite(), (engine::AtlasSprite{"Monsters_chapter3", "enemy_bat_front_1"}));
    const float delay = h.hop->delay();
    ASSERT_GE(delay, 0.0f);
    ASSERT_LE(delay, 1.0f);
    // Rise over 0.9 s, fall over 0.9 s, rest 0.2 s, then again without the first delay.
    const int delayFrames = static_cast<int>(delay * 60.0f) + 1;
    // The start delay varies, so it is read back and rounded up to whole frames: 0.5 s gives 30 +
    // 1 = 31 steps.
    for (int i = 0; i < delayFrames; ++i) h.eng.Step();
    for (int i = 0; i < 27; ++i) h.eng.Step();
    EXPECT_EQ(h.image->SpriteName(), "enemy_bat_front_2");
    // 27 frames are 0.45 s, half of the rise, so 25 of the 50 units are climbed.
    EXPECT_NEAR(h.Y(), 20.0f + 25.0f, 3.0f);
    for (int i = 0; i < 27; ++i) h.eng.Step();
    EXPECT_NEAR(h.Y(), 70.0f, 2.0f);
    for (int i = 0; i < 27; ++i) h.eng.Step();
    EXPECT_EQ(h.image->SpriteName(), "enemy_bat_front_3");
    // 81 frames into the hop, at 1.35 s, the monster is half way down.
    EXPECT_NEAR(h.Y(), 45.0f, 3.0f);
    for (int i = 0; i < 29; ++i) h.eng.Step();
    EXPECT_EQ(h.image->SpriteName(), "enemy_bat_front_1");
    // At 110 frames, about 1.83 s, it rests between the landing at 1.8 s and the next hop at 2 s.
    EXPECT_FLOAT_EQ(h.Y(), 20.0f);
    for (int i = 0; i < 14; ++i) h.eng.Step();
    EXPECT_EQ(h.image->SpriteName(), "enemy_bat_front_2") << "the next hop starts at once";
}

TEST(MonsterAnimation, BossesUseTheBossAtlasAndARestartBeginsAtTheStart) {
    Hopper h(true, 5);
    EXPECT_EQ(h.image->GetSprite().atlas, "MonsterBoss_chapter5");
    // With a delay between 0 and 1 s, 100 frames end in the middle of a hop, so y 20 afterwards
    // comes from the restart and not from a rest.
    for (int i = 0; i < 100; ++i) h.eng.Step();
    h.hop->Owner().SetActive(false);
    h.hop->Owner().SetActive(true);
    EXPECT_FLOAT_EQ(h.Y(), 20.0f);
}
