#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"

using namespace engine;

namespace {

struct SceneProbe : Component {
    static inline std::vector<std::string>* log = nullptr;
    void Note(const char* what) {
        if (log) log->push_back(std::string(what) + ":" + Owner().Name());
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct SceneManagerTest : ::testing::Test {
    TempFolder dir;
    Engine eng{EngineConfig{dir / "data", dir / "assets", 1, true}};
    SceneManager& scenes = eng.Scenes();
    std::vector<std::string> log;

    void SetUp() override {
        SceneProbe::log = &log;
        scenes.Register("IntroScene", [](Scene& s) { s.CreateRoot("Intro").AddComponent<SceneProbe>(); });
        scenes.Register("WorldScene", [](Scene& s) {
            for (const char* name : {"A", "B", "C"}) s.CreateRoot(name).AddComponent<SceneProbe>();
            s.FindRoot("B")->CreateChild("B1").AddComponent<SceneProbe>();
        });
    }
    void TearDown() override { SceneProbe::log = nullptr; }

    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(SceneManagerTest, ProgressHoldsAtNinetyPercentUntilActivationIsAllowed) {
    scenes.LoadNow("IntroScene");
    eng.Step();
    std::shared_ptr<AsyncLoad> op = scenes.LoadAsync("WorldScene");
    op->allowActivation = false;
    std::vector<float> seen{op->progress};
    for (int i = 0; i < 6; ++i) {
        eng.Step();
        seen.push_back(op->progress);
        // Built in the background: nothing of it is live or findable yet.
        EXPECT_EQ(eng.FindObject("A"), nullptr);
        EXPECT_NE(eng.FindObject("Intro"), nullptr);
        EXPECT_FALSE(op->isDone);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.45f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_TRUE(Only("Awake:A").empty());

    op->allowActivation = true;
    eng.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    ASSERT_NE(scenes.Active(), nullptr);
    EXPECT_EQ(scenes.Active()->Name(), "WorldScene");
    EXPECT_NE(eng.FindObject("A"), nullptr);
    EXPECT_EQ(eng.FindObject("Intro"), nullptr);
}

// A load asked for inside a frame starts in the next one, so its caller first sees progress 0.
struct Mover : Component {
    std::shared_ptr<AsyncLoad> op;
    void Update() override {
        if (!op) {
            op = Engine::Current().Scenes().LoadAsync("WorldScene");
            op->allowActivation = false;
        }
    }
};

TEST_F(SceneManagerTest, ALoadAskedForDuringAFrameStartsInTheNextOne) {
    scenes.LoadNow("IntroScene");
    Mover& mover = scenes.Active()->CreateRoot("Mover").AddComponent<Mover>();
    eng.Step();  // Start, then Update asks for the load
    ASSERT_TRUE(mover.op);
    std::shared_ptr<AsyncLoad> op = mover.op;
    EXPECT_EQ(op->progress, 0.0f);
    eng.Step();
    EXPECT_EQ(op->progress, 0.45f);
    eng.Step();
    EXPECT_EQ(op->progress, 0.9f);
    op->allowActivation = true;
    eng.Step();
    EXPECT_TRUE(op->isDone);
}

TEST_F(SceneManagerTest, EveryCreationCallbackOfTheNewSceneRunsBeforeAnyStart) {
    scenes.LoadNow("IntroScene");
    auto op = scenes.LoadAsync("WorldScene");
    while (!op->isDone) eng.Step();
    eng.Step();
    std::vector<std::string> world;
    for (auto& l : log)
        if (l.find(":Intro") == std::string::npos) world.push_back(l);
    EXPECT_EQ(world, (std::vector<std::string>{"Awake:A", "OnEnable:A", "Awake:B", "OnEnable:B", "Awake:B1", "OnEnable:B1",
                                               "Awake:C", "OnEnable:C", "Start:A", "Start:B", "Start:B1", "Start:C"}));
}

TEST_F(SceneManagerTest, OldObjectsGoWithTheirCallbacksAndSurvivorsStay) {
    scenes.LoadNow("IntroScene");
    Scene* intro = scenes.Active();
    SceneObject& keeper = intro->CreateRoot("SoundController");
    keeper.AddComponent<SceneProbe>();
    eng.MarkSurvive(keeper);
    Ref<SceneObject> keep(keeper), gone(intro->FindRoot("Intro"));
    eng.Step();
    log.clear();

    auto op = scenes.LoadAsync("WorldScene");
    while (!op->isDone) eng.Step();
    EXPECT_FALSE(gone);
    EXPECT_EQ(Only("OnDisable:Intro").size(), 1u);
    EXPECT_EQ(Only("OnDestroy:Intro").size(), 1u);
    ASSERT_TRUE(keep);
    EXPECT_TRUE(keep->ActiveInHierarchy());
    EXPECT_EQ(keep->GetScene(), &eng.PersistentScene());
    EXPECT_TRUE(Only("OnDisable:SoundController").empty());
    EXPECT_EQ(eng.FindObject("SoundController"), keep.Get());
    EXPECT_EQ(eng.LoadedScenes().size(), 2u);  // the world scene and the survivors
}

TEST_F(SceneManagerTest, LoadNowSwapsAtOnce) {
    scenes.LoadNow("IntroScene");
    Ref<SceneObject> intro(eng.FindObject("Intro"));
    scenes.LoadNow("WorldScene");
    EXPECT_FALSE(intro);
    EXPECT_EQ(scenes.Active()->Name(), "WorldScene");
    EXPECT_EQ(Only("Awake:").size(), 5u);
    EXPECT_TRUE(Only("Start:").empty());
    eng.Step();
    EXPECT_EQ(Only("Start:").size(), 4u);  // Intro never started: it went before its first frame
}

TEST_F(SceneManagerTest, LoadsQueueInOrderOfRequest) {
    scenes.LoadNow("IntroScene");
    auto first = scenes.LoadAsync("WorldScene");
    auto second = scenes.LoadAsync("IntroScene");
    first->allowActivation = false;
    for (int i = 0; i < 5; ++i) eng.Step();
    EXPECT_EQ(second->progress, 0.0f);
    first->allowActivation = true;
    eng.Step();
    EXPECT_TRUE(first->isDone);
    EXPECT_FALSE(second->isDone);
    while (!second->isDone) eng.Step();
    EXPECT_EQ(scenes.Active()->Name(), "IntroScene");
    EXPECT_FALSE(scenes.Loading());
}

TEST_F(SceneManagerTest, UnknownAndDuplicateNamesFailClearly) {
    EXPECT_THROW(scenes.LoadAsync("MainScene"), std::invalid_argument);
    EXPECT_THROW(scenes.LoadNow("MainScene"), std::invalid_argument);
    EXPECT_THROW(scenes.Register("IntroScene", [](Scene&) {}), std::logic_error);
    EXPECT_FALSE(scenes.Loading());
}

TEST_F(SceneManagerTest, ABuilderThatFailsLeavesTheCurrentSceneAlone) {
    scenes.Register("Broken", [](Scene& s) {
        s.CreateRoot("Half").AddComponent<SceneProbe>();
        throw std::runtime_error("table TankBaseData row 3 column speed: not a number");
    });
    scenes.LoadNow("IntroScene");
    auto op = scenes.LoadAsync("Broken");
    EXPECT_THROW(eng.Step(), std::runtime_error);
    EXPECT_FALSE(op->isDone);
    EXPECT_FALSE(scenes.Loading());
    EXPECT_EQ(scenes.Active()->Name(), "IntroScene");
    EXPECT_NE(eng.FindObject("Intro"), nullptr);
    EXPECT_EQ(eng.LoadedScenes().size(), 2u);
    EXPECT_TRUE(Only("Awake:Half").empty());
    eng.Step();  // the engine carries on
}

}  // namespace
