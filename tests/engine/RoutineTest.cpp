#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    Routine Wait(double s, std::string tag) {
        log->push_back(tag + ":begin");
        co_await Seconds{s};
        log->push_back(tag + ":end");
    }
    Routine Child() {
        log->push_back("child:begin");
        co_await NextFrame{};
        log->push_back("child:end");
    }
    Routine Parent() {
        log->push_back("parent:begin");
        co_await Child();
        log->push_back("parent:after");
        co_await NextFrame{};
        log->push_back("parent:end");
    }
};

struct Fixture : ::testing::Test {
    Engine engine{EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, true}};
    Scene& scene = engine.CreateScene("Test");
    std::vector<std::string> log;
    Recorder& MakeRecorder() {
        scene.Activate();
        auto& r = scene.CreateRoot("R").AddComponent<Recorder>();
        r.log = &log;
        return r;
    }
};

TEST_F(Fixture, StartedRoutineRunsToFirstWaitAtOnce) {
    Recorder& r = MakeRecorder();
    r.StartRoutine(r.Wait(1.0, "a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin"}));
}

TEST_F(Fixture, SecondsHonoursTimeScale) {
    Recorder& r = MakeRecorder();
    engine.Clock().timeScale = 2.0f;
    r.StartRoutine(r.Wait(1.0, "a"));
    for (int i = 0; i < 29; ++i) engine.Step();
    EXPECT_EQ(log.size(), 1u);
    engine.Step();  // 30 frames of 1/60 s at double speed make one second
    EXPECT_EQ(log.back(), "a:end");
}

TEST_F(Fixture, NestedRoutineResumesParentInSameFrame) {
    Recorder& r = MakeRecorder();
    r.StartRoutine(r.Parent());
    EXPECT_EQ(log, (std::vector<std::string>{"parent:begin", "child:begin"}));
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"parent:begin", "child:begin", "child:end", "parent:after"}));
    engine.Step();
    EXPECT_EQ(log.back(), "parent:end");
}

TEST_F(Fixture, DeactivatingObjectStopsRoutines) {
    Recorder& r = MakeRecorder();
    r.StartRoutine(r.Wait(0.1, "a"));
    r.Owner().SetActive(false);
    for (int i = 0; i < 20; ++i) engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Fixture, DestroyHappensAtEndOfFrameAndClearsRefs) {
    Recorder& r = MakeRecorder();
    Ref<SceneObject> obj(&r.Owner());
    Ref<Recorder> comp(&r);
    obj->Destroy();
    EXPECT_TRUE(obj);  // still there until the frame ends
    engine.Step();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
}

}  // namespace
