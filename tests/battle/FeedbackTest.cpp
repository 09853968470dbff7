/*
 * Drives the feedback of a hit frame by frame: damage numbers, hit bursts, the panel shake and the
 * object pool. The fixture builds one scene in which a target on the tank canvas is answered by
 * numbers on a second canvas of the same scale, so local positions on both can be compared
 * directly. Tests trigger an effect, step the engine until it has appeared or run out, and then
 * look at what the pools hold. Numbers and bursts are reused, so the counts after a second round
 * matter as much as what is visible.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/hud/BoomParticle.h"
#include "battle/hud/CameraShake.h"
#include "battle/hud/DamageText.h"
#include "battle/hud/DamageTextController.h"
#include "battle/hud/EffectController.h"
#include "core/ObjectManager.h"
#include "core/ResourcesActive.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "scenes/FeedbackTemplates.h"

namespace {

// The damage-text canvas and the tank canvas in one world space, with the feedback templates.
struct FeedbackTest : ::testing::Test {
    // The engine must stay declared before the scene reference, which is initialised from it. The
    // raw pointers below refer to objects that live in that scene; the fixture does not free them.
    engine::Engine eng{engine::EngineConfig{::testing::TempDir(), ::testing::TempDir(), 3, true}};
    engine::Scene& scene = eng.CreateScene("Feedback");
    engine::SceneObject* tankCanvas = nullptr;
    engine::SceneObject* monster = nullptr;
    DamageTextController* texts = nullptr;
    EffectController* effects = nullptr;

    // At scale 0.01, 100 canvas units make one world unit. Both canvases must use the same scale:
    // the monster at (120, -80) is at (1.2, -0.8) in the world, which is (120, -80) again on the
    // damage canvas.
    static engine::SceneObject& WorldCanvas(engine::Scene& s, const std::string& name) {
        engine::SceneObject& c = s.CreateRoot(name);
        c.AddComponent<engine::Canvas>().SetScreenSpace(false);
        c.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
        return c;
    }

    // Order matters here: the templates are registered first, and each controller gets its
    // template paths before its Init() runs.
    FeedbackTest() {
        scene.Activate();
        FeedbackTemplates::Register(eng.Res());
        tankCanvas = &WorldCanvas(scene, "MainCanvas");
        engine::SceneObject& enemy = tankCanvas->CreateChild("EnemyController");
        enemy.CreateChild("BoomEffectParent");
        monster = &enemy.CreateChild("EnemyParents").CreateChild("Enemy_0");
        monster->GetTransform().SetLocalPosition({120, -80, 0});
        engine::SceneObject& damage = WorldCanvas(scene, "DamageTextCanvas");
        texts = &damage.AddComponent<DamageTextController>();
        texts->damageTextPrefab = FeedbackTemplates::DAMAGE_TEXT;
        texts->Init();
        effects = &scene.CreateRoot("EffectController").AddComponent<EffectController>();
        // The position in boomEffect is the kind number, so the paths have to be added in rising
        // order without gaps.
        for (int k = 0; k < FeedbackTemplates::KIND_COUNT; ++k) effects->boomEffect.push_back(FeedbackTemplates::HitEffectPath(k));
        effects->Init();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng.Step();
    }
    // The list keeps returned numbers as inactive objects, and an entry goes empty when its object
    // is destroyed, so both are tested before a number counts as shown.
    std::vector<DamageText*> Shown() const {
        std::vector<DamageText*> out;
        for (auto& t : texts->damageTextList())
            if (t && t->Owner().ActiveSelf()) out.push_back(t.Get());
        return out;
    }
};

TEST_F(FeedbackTest, HitsInOneFrameShowSeparateNumbersThatReturnToThePool) {
    texts->ShowDamageText(&monster->GetTransform(), 1200);
    texts->ShowDamageText(&monster->GetTransform(), 35);
    texts->ShowDamageText(&monster->GetTransform(), 7);
    Step();
    std::vector<DamageText*> shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    std::set<std::string> numbers;
    std::set<float> places;
    for (DamageText* t : shown) {
        numbers.insert(t->text()->GetText());
        const engine::Vec3 local = t->Owner().GetTransform().LocalPosition();
        places.insert(local.x);
        // At the target, or stacked above it where an earlier number of the frame already stands.
        EXPECT_GE(local.y, -80 - 1e-3);
        EXPECT_LE(local.y, -80 + 3 * t->extent().y);
        // Each number may stand up to 35 units to either side of the target's x of 120; the 0.01
        // covers rounding.
        EXPECT_NEAR(local.x, 120, 35.01);
        EXPECT_TRUE(t->bUseingNow);
    }
    // Compared as a set because the order within the pool is not part of the rule. Thousands get a
    // comma.
    EXPECT_EQ(numbers, (std::set<std::string>{"1,200", "35", "7"}));
    // Three different x values, so no two numbers of one frame cover each other exactly.
    EXPECT_EQ(places.size(), 3u);

    // The clip length in frames at 60 per second, with two frames to spare for the return to the
    // pool.
    Step(static_cast<int>(DamageText::kClipLength * 60) + 2);
    EXPECT_TRUE(Shown().empty());
    for (auto& t : texts->damageTextList()) EXPECT_FALSE(t->bUseingNow);
    // The next hits reuse the pool.
    texts->ShowDamageText(&monster->GetTransform(), 1);
    Step();
    // Still three: the fourth hit took a returned number instead of creating one.
    EXPECT_EQ(texts->damageTextList().size(), 3u);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(FeedbackTest, ANumberOnATargetDestroyedThatFrameStaysInThePool) {
    engine::SceneObject& boss = monster->Parent()->CreateChild("Boss");
    boss.GetTransform().SetLocalPosition({-50, 40, 0});
    texts->ShowDamageText(&boss.GetTransform(), 999);
    boss.Destroy();  // a boss's object goes at its death, at the end of this frame
    Step(2);
    ASSERT_EQ(texts->damageTextList().size(), 1u);
    // The entry must not be empty: a number attached to the boss would have been destroyed with
    // it, and the pool would have lost an instance.
    ASSERT_TRUE(texts->damageTextList().front());
    EXPECT_EQ(Shown().size(), 1u);
    // The number still stands at the boss's height, although the boss was gone before this check.
    EXPECT_NEAR(Shown().front()->Owner().GetTransform().LocalPosition().y, 40, 1e-3);
}

TEST_F(FeedbackTest, ASecondShakeStartsFromRest) {
    // A rest at the origin alone would also pass if the shake simply reset the panel to zero, so a
    // second, shifted rest is tried.
    for (engine::Vec3 rest : {engine::Vec3{0, 0, 0}, engine::Vec3{30, -12, 0}}) {
        engine::SceneObject& panel = tankCanvas->CreateChild("Panel");
        panel.GetTransform().SetLocalPosition(rest);
        auto& shake = panel.AddComponent<CameraShake>();
        shake.PlayShake();
        Step(20);  // a few jolts in
        ASSERT_TRUE(shake.IsShaking());
        ASSERT_NE(panel.GetTransform().LocalPosition(), rest);
        // Restarting in mid-shake must put the panel back first. If the displaced position were
        // stored as the new initialPosition, the panel would drift a little with every repeated
        // shake.
        shake.PlayShake();
        EXPECT_EQ(panel.GetTransform().LocalPosition(), rest);
        EXPECT_EQ(shake.initialPosition, rest);
        // Capped at 60 frames, so a shake that never ends fails the check below instead of hanging
        // the test.
        for (int i = 0; i < 60 && shake.IsShaking(); ++i) {
            Step();
            EXPECT_LE(engine::Vec3::Distance(panel.GetTransform().LocalPosition(), rest), shake.ShakeAmount + 1e-4f);
        }
        Step(15);
        EXPECT_FALSE(shake.IsShaking());
        EXPECT_EQ(panel.GetTransform().LocalPosition(), rest);
        panel.Destroy();
        Step();
    }
}

TEST_F(FeedbackTest, HitEffectsArePooledByKindAndKindTwelveShowsNone) {
    engine::SceneObject& bullet = tankCanvas->CreateChild("Bullet");
    bullet.GetTransform().SetLocalPosition({10, 20, 0});
    effects->EnemyTankAttacked(&bullet.GetTransform(), 12);
    EXPECT_EQ(effects->EffectCount(12), 0);
    effects->EnemyTankAttacked(&bullet.GetTransform(), 0);
    effects->EnemyTankAttacked(&bullet.GetTransform(), 0);
    EXPECT_EQ(effects->EffectCount(0), 2);  // the first is still playing
    BoomParticle* first = effects->GetEffect(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().GetTransform().LocalScale().x, 10);
    // 90 frames are 1.5 s, after which both bursts of kind 0 are free again and the next hit can
    // reuse one.
    Step(90);  // every burst has faded
    effects->EnemyTankAttacked(&bullet.GetTransform(), 0);
    EXPECT_EQ(effects->EffectCount(0), 2);
    // A kind without a template shows nothing rather than failing the hit.
    effects->EnemyTankAttacked(&bullet.GetTransform(), 40);
    EXPECT_EQ(effects->EffectCount(40), 0);
}

TEST_F(FeedbackTest, ObjectPoolReusesReturnedInstancesAndForgetsDestroyedOnes) {
    // The pool is static and outlives each test's engine. It is cleared here so earlier entries
    // cannot change the counts, and again at the end so it keeps no objects of this scene.
    ObjectManager::ObjectListClear();
    const std::string path = FeedbackTemplates::DAMAGE_TEXT;
    // The last argument is false for a pooled instance and true for one that stays outside the
    // pool.
    engine::SceneObject* a = ObjectManager::CreateGameObject(tankCanvas, path, {5, 6, 0}, {0, 0, 30}, {2, 2, 1}, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Parent(), tankCanvas);
    EXPECT_EQ(a->GetTransform().LocalPosition(), (engine::Vec3{5, 6, 0}));
    EXPECT_EQ(a->GetTransform().LocalEuler().z, 30);
    EXPECT_TRUE(a->ActiveSelf());
    // Pooled instances carry this component; the unpooled one below has none.
    ASSERT_NE(a->GetComponent<ResourcesActive>(), nullptr);

    ObjectManager::ObjectDestroy(a, false);
    EXPECT_FALSE(a->ActiveSelf());
    // The same object comes back, placed and activated anew with the values of this call.
    EXPECT_EQ(ObjectManager::CreateGameObject(tankCanvas, path, {}, {}, {1, 1, 1}, false), a);

    // The first instance is in use again, so a second one has to be created.
    engine::SceneObject* b = ObjectManager::CreateGameObject(tankCanvas, path, {}, {}, {1, 1, 1}, false);
    ASSERT_NE(b, a);
    EXPECT_EQ(ObjectManager::m_ObjectList()[path].size(), 2u);
    // One destroyed elsewhere is skipped and dropped from its list.
    b->Destroy();
    Step();
    ObjectManager::ObjectDestroy(a, false);
    EXPECT_EQ(ObjectManager::CreateGameObject(tankCanvas, path, {}, {}, {1, 1, 1}, false), a);
    // The request before this passed over the destroyed entry and removed it, which takes the list
    // from two to one.
    EXPECT_EQ(ObjectManager::m_ObjectList()[path].size(), 1u);

    // Not pooled: its own object, destroyed for good when given back.
    engine::SceneObject* c = ObjectManager::CreateGameObject(tankCanvas, path, {}, {}, {1, 1, 1}, true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetComponent<ResourcesActive>(), nullptr);
    EXPECT_EQ(ObjectManager::m_ObjectList()[path].size(), 1u);
    // The Ref turns empty once the object is destroyed, so its end can be tested without touching
    // the dangling raw pointer.
    engine::Ref<engine::SceneObject> cRef(c);
    ObjectManager::ObjectDestroy(c, false);
    Step();
    EXPECT_FALSE(cRef);
    ObjectManager::ObjectListClear();
}

}  // namespace
