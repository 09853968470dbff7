#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

struct Probe : Component {
    std::string id;
    explicit Probe(std::string name) : id(std::move(name)) {}
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// Starts a routine from Update, the way game code does in the middle of a frame.
struct Starter : Component {
    int* stage = nullptr;
    bool started = false;
    Routine Body() {
        *stage = 1;
        co_await NextFrame{};
        *stage = 2;
    }
    void Update() override {
        if (!started) {
            started = true;
            StartRoutine(Body());
        }
    }
};

struct LifecycleTest : ::testing::Test {
    Engine engine{EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, true}};
    void SetUp() override { g_log.clear(); }
};

TEST_F(LifecycleTest, DetachedTreeWakesWhenPlacedInLoadedSceneAndStartsBeforeFirstUpdate) {
    Scene& scene = engine.CreateScene("S");
    auto root = SceneObject::Create("A");
    root->AddComponent<Probe>("A");
    root->CreateChild("B").AddComponent<Probe>("B");
    EXPECT_TRUE(g_log.empty());  // nothing wakes while the tree is being built
    scene.AddRoot(std::move(root));
    EXPECT_TRUE(g_log.empty());  // nor in a scene that is not loaded yet
    scene.Activate();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    g_log.clear();
    engine.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndDestroyRunsCallbacksAtFrameEnd) {
    Scene& scene = engine.CreateScene("S");
    scene.Activate();
    auto root = SceneObject::Create("A");
    root->SetActive(false);
    root->AddComponent<Probe>("A");
    SceneObject& a = scene.AddRoot(std::move(root));
    EXPECT_TRUE(g_log.empty());
    a.SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    g_log.clear();
    a.Destroy();
    EXPECT_TRUE(g_log.empty());
    engine.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Start", "A.Update", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(LifecycleTest, RoutineStartedInUpdateRunsToFirstWaitAtOnceAndResumesNextFrame) {
    Scene& scene = engine.CreateScene("S");
    scene.Activate();
    int stage = 0;
    scene.CreateRoot("S").AddComponent<Starter>().stage = &stage;
    engine.Step();  // Start + Update: the routine runs up to its first wait
    EXPECT_EQ(stage, 1);
    engine.Step();
    EXPECT_EQ(stage, 2);
}

TEST_F(LifecycleTest, SurvivorsStayWhenTheirSceneUnloads) {
    Scene& first = engine.CreateScene("First");
    first.Activate();
    SceneObject& keep = first.CreateRoot("Keep");
    keep.CreateChild("Child").AddComponent<Probe>("C");
    SceneObject& lose = first.CreateRoot("Lose");
    lose.AddComponent<Probe>("L");
    engine.MarkSurvive(keep.FindPath("Child")->Root());
    Ref<SceneObject> keepRef(&keep), loseRef(&lose);
    g_log.clear();
    engine.UnloadScene(first);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(loseRef);
    EXPECT_EQ(g_log, (std::vector<std::string>{"L.OnDisable", "L.OnDestroy"}));
    EXPECT_EQ(engine.FindObject("Keep/Child"), keepRef->FindChild("Child"));
}

TEST_F(LifecycleTest, SiblingOrderAndPathLookup) {
    Scene& scene = engine.CreateScene("S");
    scene.Activate();
    SceneObject& p = scene.CreateRoot("P");
    p.CreateChild("a");
    p.CreateChild("b");
    SceneObject& c = p.CreateChild("c");
    c.SetAsFirstSibling();
    EXPECT_EQ(p.Child(0)->Name(), "c");
    EXPECT_EQ(p.Child(1)->Name(), "a");
    c.SetSiblingIndex(5);  // clamps to the end
    EXPECT_EQ(p.Child(2)->Name(), "c");
    c.CreateChild("d");
    EXPECT_EQ(scene.FindPath("P/c/d"), c.FindChild("d"));
    EXPECT_EQ(p.FindPath("c/missing"), nullptr);
}

TEST_F(LifecycleTest, ReparentKeepsWorldPosition) {
    Scene& scene = engine.CreateScene("S");
    scene.Activate();
    SceneObject& a = scene.CreateRoot("A");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalScale({2, 2, 1});
    SceneObject& b = scene.CreateRoot("B");
    b.GetTransform().SetLocalPosition({4, 6, 0});
    b.SetParent(&a, true);
    EXPECT_NEAR(b.GetTransform().Position().x, 4, 1e-4);
    EXPECT_NEAR(b.GetTransform().Position().y, 6, 1e-4);
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -3, 1e-4);
    a.GetTransform().SetLocalEuler({0, 0, 90});
    EXPECT_NEAR(b.GetTransform().Position().x, 4, 1e-3);  // (-3,3) scaled by 2, turned 90 degrees, moved by (10,0)
    EXPECT_NEAR(b.GetTransform().Position().y, -6, 1e-3);
}

}  // namespace
