/*
 * Checks the order in which the engine calls components, and how scene objects are found, moved,
 * kept and removed. Small test components append "id.Callback" to one shared log, Engine::Step
 * runs a frame, and the tests compare the whole log, so an extra call fails as surely as a missing
 * one. Clearing the log between phases makes each expected list cover one phase. The later unnamed
 * namespaces are the same one as the first, which is why they can use its log and Probe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

// Outlives each test, so the fixture clears it in SetUp.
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
    // Belongs to the test and must be set before the first Step, since the routine writes through
    // it.
    int* stage = nullptr;
    bool started = false;
    Routine Body() {
        *stage = 1;
        // Control returns to Update here; the line after it runs when the engine resumes the
        // routine in the next frame.
        co_await NextFrame{};
        *stage = 2;
    }
    void Update() override {
        if (!started) {
            // Without this flag each later Update would start another routine and write 1 again.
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
    // Each object gets both calls before its child gets the first one.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    g_log.clear();
    engine.Step();
    // Start runs for all new components before any of them gets an Update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndDestroyRunsCallbacksAtFrameEnd) {
    Scene& scene = engine.CreateScene("S");
    scene.Activate();
    auto root = SceneObject::Create("A");
    // Switched off before it joins the loaded scene, so AddRoot does not wake it.
    root->SetActive(false);
    root->AddComponent<Probe>("A");
    SceneObject& a = scene.AddRoot(std::move(root));
    EXPECT_TRUE(g_log.empty());
    a.SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    g_log.clear();
    // Destroy only marks the object. It still gets its Start and Update in the frame below, and
    // the closing callbacks come after them.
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
    // Root() leads from the child up to "Keep", so the whole tree is marked.
    engine.MarkSurvive(keep.FindPath("Child")->Root());
    // A Ref turns false once its object is gone, so it can be tested after the unload, when the
    // plain reference to "Lose" no longer may be used.
    Ref<SceneObject> keepRef(&keep), loseRef(&lose);
    g_log.clear();
    engine.UnloadScene(first);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(loseRef);
    // Nothing from "C": a survivor is neither disabled nor enabled again when its scene goes.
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
    // The order went from c, a, b to a, b, c, so the last index is 2.
    EXPECT_EQ(p.Child(2)->Name(), "c");
    c.CreateChild("d");
    // A path looked up in the scene begins with the root's own name; one looked up on an object
    // begins with its child.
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
    // Seen from A the offset is (4 - 10) / 2 = -3, and 6 / 2 = 3 for y.
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -3, 1e-4);
    a.GetTransform().SetLocalEuler({0, 0, 90});
    EXPECT_NEAR(b.GetTransform().Position().x, 4, 1e-3);  // (-3,3) scaled by 2, turned 90 degrees, moved by (10,0)
    // The scaled offset (-6, 6) turns into (-6, -6), so x comes out as 4 again while y changes
    // sign.
    EXPECT_NEAR(b.GetTransform().Position().y, -6, 1e-3);
}

}  // namespace

namespace {

// Overrides only LateUpdate and the pause hook: Update is the engine's own, which it soon stops calling.
struct LateOnly : Component {
    std::string id;
    explicit LateOnly(std::string name) : id(std::move(name)) {}
    void LateUpdate() override { g_log.push_back(id + ".Late"); }
    void OnApplicationPause(bool pause) override { g_log.push_back(id + (pause ? ".Pause" : ".Resume")); }
};

// Destroys another object's component from its Update, in the middle of the update walk.
struct Remover : Component {
    SceneObject* victim = nullptr;
    void Update() override {
        g_log.push_back("R.Update");
        // The victim is switched off but still exists, so the test can switch it on again.
        if (victim) victim->SetActive(false);
        // Cleared so that the next frame does not switch the object off a second time.
        victim = nullptr;
    }
};

TEST_F(LifecycleTest, ComponentsWithoutAnUpdateStillGetTheirOtherCallsInOrder) {
    Scene& scene = engine.CreateScene("S");
    scene.Activate();
    SceneObject& a = scene.CreateRoot("A");
    a.AddComponent<Probe>("A");
    a.AddComponent<LateOnly>("L");
    SceneObject& b = scene.CreateRoot("B");
    auto& remover = b.AddComponent<Remover>();
    SceneObject& c = scene.CreateRoot("C");
    c.AddComponent<Probe>("C");
    // Takes the Start calls and the first frame out of the way, so the log below shows steady
    // frames.
    engine.Step();
    g_log.clear();
    for (int i = 0; i < 2; ++i) engine.Step();
    // L sits on A, ahead of the objects R and C, yet its late call comes after all the updates.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Update", "R.Update", "C.Update", "L.Late",
                                               "A.Update", "R.Update", "C.Update", "L.Late"}));

    // A, turned off after its Update, misses its late call; turned on again, it comes last.
    g_log.clear();
    // A stands before the remover in the update order, so it has had its Update when it is
    // switched off. C comes after and must not be skipped when the list changes during the walk.
    remover.victim = &a;
    engine.Step();
    a.SetActive(true);
    engine.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Update", "R.Update", "A.OnDisable", "C.Update", "A.OnEnable",
                                               "R.Update", "C.Update", "A.Update", "L.Late"}));

    g_log.clear();
    engine.BroadcastApplicationPause(true);
    // The broadcast calls at once, without a Step. The Probes log nothing because they do not
    // override the hook.
    EXPECT_EQ(g_log, (std::vector<std::string>{"L.Pause"}));
}

}  // namespace

namespace {
// Unrelated to Probe, so a lookup for Probe must pass over it.
struct Other : Component {};
struct Derived : Probe {
    Derived() : Probe("D") {}
};
}  // namespace

// Lookups are kept per object: a kept answer must follow components that come and go.
TEST_F(LifecycleTest, ComponentLookupFollowsComponentsThatComeAndGo) {
    Scene& scene = engine.CreateScene("S");
    scene.Activate();
    SceneObject& obj = scene.CreateRoot("O");
    // The kept empty answer must be dropped when a matching component is added below.
    EXPECT_EQ(obj.GetComponent<Probe>(), nullptr);  // an empty answer is kept too
    Other& other = obj.AddComponent<Other>();
    Derived& derived = obj.AddComponent<Derived>();
    EXPECT_EQ(obj.GetComponent<Probe>(), &derived);  // found through its base
    EXPECT_EQ(obj.GetComponent<Derived>(), &derived);
    EXPECT_EQ(obj.GetComponent<Other>(), &other);
    // Component is the base of both, so the one added first wins.
    EXPECT_EQ(obj.GetComponent<Component>(), &other);  // the first in order
    Probe& later = obj.AddComponent<Probe>("P");
    EXPECT_EQ(obj.GetComponent<Probe>(), &derived);

    derived.Destroy();
    EXPECT_EQ(obj.GetComponent<Probe>(), &derived);  // gone at the end of the frame, not before
    // Ends the frame and removes the component. The kept answer for Probe must move on to the next
    // match, and the one for Derived must become empty.
    engine.Step();
    EXPECT_EQ(obj.GetComponent<Probe>(), &later);
    EXPECT_EQ(obj.GetComponent<Derived>(), nullptr);
}
