/*
 * Checks how a singleton component gets its single instance: created on first use, or taken from
 * an object already placed in a scene. Either way the owner ends up in the engine's persistent
 * scene, and a later copy gives way to the first.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "core/Singleton.h"

namespace {

struct Counter : Singleton<Counter> {
    int value = 0;
};

struct SingletonTest : ::testing::Test {
    // Built anew for each test; the first test relies on starting with no instance.
    engine::Engine engine{engine::EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, true}};
};

TEST_F(SingletonTest, FirstUseCreatesAHiddenInstanceThatStays) {
    EXPECT_FALSE(Counter::HasInstance());
    Counter* first = Counter::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().GetScene(), &engine.PersistentScene());
    first->value = 3;
    engine.Step();
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(Counter::Instance()->value, 3);
}

TEST_F(SingletonTest, ASecondCopyInASceneDestroysItselfAndAFoundOneIsTaken) {
    engine::Scene& scene = engine.CreateScene("S");
    Counter& placed = scene.CreateRoot("Placed").AddComponent<Counter>();
    scene.Activate();  // its creation callback takes it as the instance and keeps it across scenes
    EXPECT_EQ(Counter::Instance(), &placed);
    EXPECT_EQ(placed.Owner().GetScene(), &engine.PersistentScene());
    // The reference turns false once its object is destroyed, so it can be tested after the step.
    engine::Ref<engine::SceneObject> copy(&scene.CreateRoot("Copy"));
    copy->AddComponent<Counter>();
    engine.Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(Counter::Instance(), &placed);
}

}  // namespace
