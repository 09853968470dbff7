#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"

using namespace engine;

namespace {

struct AnimatorFixture : ::testing::Test {
    Engine engine{EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, true}};
    Scene& scene = engine.CreateScene("A");
    SceneObject& unit = (scene.Activate(), scene.CreateRoot("Unit"));
    Animator& anim = unit.AddComponent<Animator>();
    std::vector<std::string> log;

    AnimatorFixture() {
        // A one-second leg from (0, 0) to (100, 0) and a looping half-second walk cycle.
        anim.AddState({"Leg", 1.0f, false, Vec3{0, 0, 0}, Vec3{100, 0, 0}, {}});
        anim.AddState({"Walk", 0.5f, true, {}, {}, {}});
        engine.Step();  // the animator starts
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    float X() const { return unit.GetTransform().LocalPosition().x; }
};

TEST_F(AnimatorFixture, StateReachesTheEndOfItsClipAfterItsLength) {
    ASSERT_TRUE(anim.Play("Leg"));
    EXPECT_EQ(anim.CurrentState(), "Leg");
    EXPECT_FLOAT_EQ(X(), 0.0f);  // placed at the start at once
    Frames(30);
    EXPECT_NEAR(anim.NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(X(), 50.0f, 1e-2f);
    Frames(29);
    EXPECT_LT(anim.NormalizedTime(), 1.0f);
    Frames(1);  // sixty frames of 1/60 s: exactly the end, as a routine waiting for it expects
    EXPECT_GE(anim.NormalizedTime(), 1.0f);
    Frames(30);  // a finished leg stays at its end point
    EXPECT_GE(anim.NormalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(X(), 100.0f);
}

TEST_F(AnimatorFixture, SpeedScalesPlaybackAndZeroFreezes) {
    struct Case {
        float speed;
        float timeScale;
        int frames;
        float expectedX;
    };
    for (const Case c : {Case{2.0f, 1.0f, 15, 50.0f}, Case{0.5f, 1.0f, 60, 50.0f}, Case{1.0f, 0.5f, 60, 50.0f},
                         Case{0.0f, 1.0f, 60, 20.0f}}) {
        SCOPED_TRACE(c.speed);
        anim.speed = 1.0f;
        engine.Clock().timeScale = 1.0f;
        anim.Play("Leg", 0.2f);
        anim.speed = c.speed;
        engine.Clock().timeScale = c.timeScale;
        Frames(c.frames);
        EXPECT_NEAR(X(), c.expectedX + (c.speed == 0 ? 0 : 20.0f), 1e-2f);
    }
}

TEST_F(AnimatorFixture, RewindAndPlayFromANormalizedTime) {
    anim.Play("Leg", 0.75f);
    EXPECT_FLOAT_EQ(X(), 75.0f);
    Frames(6);
    anim.Rewind();
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(anim.Play("NoSuchClip"));  // an unknown state changes nothing
    EXPECT_EQ(anim.CurrentState(), "Leg");
}

TEST_F(AnimatorFixture, LoopingStateCountsPassesAndFiresItsBeatEachPass) {
    int beats = 0, ends = 0;
    anim.AddEvent("Walk", 0.5f, [&] { ++beats; });
    anim.AddEvent("Walk", 1.0f, [&] { ++ends; });
    anim.Play("Walk");
    Frames(60);  // one second: two passes of the half-second cycle
    EXPECT_NEAR(anim.NormalizedTime(), 2.0f, 1e-3f);
    EXPECT_EQ(beats, 2);
    EXPECT_EQ(ends, 2);
    // A long frame that skips several passes still reports each of them.
    engine.Step(1.0);
    EXPECT_EQ(beats, 4);
    EXPECT_EQ(ends, 4);
}

TEST_F(AnimatorFixture, EventsBelongToTheirStateAndStartEventsFireOnPlay) {
    anim.AddEvent("Leg", 0.0f, [&] { log.push_back("leg start"); });
    anim.AddEvent("Leg", 1.0f, [&] { log.push_back("leg end"); });
    const auto walkStart = anim.AddEvent("Walk", 0.0f, [&] { log.push_back("walk start"); });
    anim.Play("Leg");
    Frames(90);
    anim.RemoveEvent(walkStart);
    anim.Play("Walk");
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"leg start", "leg end"}));
}

TEST_F(AnimatorFixture, PlayingAnotherStateFromAnEventStopsTheOldPass) {
    // The leg's end starts the next leg at once, as a monster's road does.
    anim.AddState({"Leg2", 1.0f, false, Vec3{100, 0, 0}, Vec3{100, 100, 0}, {}});
    anim.AddEvent("Leg", 1.0f, [&] { anim.Play("Leg2"); });
    anim.AddEvent("Leg", 1.0f, [&] { log.push_back("must not run"); });
    anim.Play("Leg");
    Frames(60);
    EXPECT_EQ(anim.CurrentState(), "Leg2");
    EXPECT_TRUE(log.empty());
    Frames(30);
    EXPECT_NEAR(unit.GetTransform().LocalPosition().y, 50.0f, 1e-2f);
}

TEST_F(AnimatorFixture, DefaultStateReplaysOnEnableAndSampleHookPoses) {
    float last = -1;
    anim.AddState({"Pulse", 1.0f, true, {}, {}, [&](SceneObject&, float t) { last = t; }});
    anim.SetDefaultState("Pulse");
    unit.SetActive(false);
    unit.SetActive(true);
    EXPECT_EQ(anim.CurrentState(), "Pulse");
    EXPECT_FLOAT_EQ(last, 0.0f);
    Frames(90);
    EXPECT_NEAR(last, 0.5f, 1e-3f);
}

TEST_F(AnimatorFixture, StoppedAnimatorHoldsItsPlace) {
    anim.Play("Leg");
    Frames(30);
    anim.Stop();
    Frames(30);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_NEAR(X(), 50.0f, 1e-2f);
}

TEST_F(AnimatorFixture, EventsAddedOrRemovedWhileTheirStatePlaysTakeEffectAtOnce) {
    anim.Play("Walk");
    Frames(10);
    const auto beat = anim.AddEvent("Walk", 0.5f, [&] { log.push_back("beat"); });
    Frames(30);  // one pass: the beat at a quarter second
    anim.RemoveEvent(beat);
    Frames(30);
    anim.AddEvent("Walk", 0.5f, [&] { log.push_back("again"); });
    anim.Play("Leg");
    Frames(70);
    anim.Play("Walk");
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"beat", "again"}));
}

// A headless engine leaves out the poses marked as only drawn; a window engine shows them. The clock,
// the movement and the events are the same in both.
TEST(AnimatorModes, AQuietDrawnOnlyStateStandsStillHeadlessUntilItGetsAnEvent) {
    // Drawn only, no movement, no events: a headless engine leaves its clock where it is. An event
    // added meanwhile sets it going again from there, and a window engine keeps it going throughout.
    auto play = [](bool headless) {
        Engine engine{EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, headless}};
        Scene& scene = engine.CreateScene("A");
        scene.Activate();
        Animator& anim = scene.CreateRoot("Unit").AddComponent<Animator>();
        AnimatorState idle{"Idle", 1.0f, true, {}, {}, [](SceneObject&, float) {}};
        idle.drawnOnly = true;
        anim.AddState(std::move(idle));
        anim.Play("Idle");
        for (int i = 0; i < 30; ++i) engine.Step();
        const float stood = anim.NormalizedTime();
        int beats = 0;
        anim.AddEvent("Idle", 0.75f, [&beats] { ++beats; });
        for (int i = 0; i < 60; ++i) engine.Step();
        return std::pair{stood, beats};
    };
    const auto [windowTime, windowBeats] = play(false);
    const auto [headlessTime, headlessBeats] = play(true);
    EXPECT_NEAR(windowTime, 0.5f, 1e-4f);
    EXPECT_EQ(headlessTime, 0.0f);
    EXPECT_EQ(windowBeats, 1);   // passes 0.75 once in the second pass
    EXPECT_EQ(headlessBeats, 1); // from 0 to 1: passes 0.75 once
}

TEST(AnimatorModes, AQuietStateGoesOnOnceTheEngineGetsARendererOrItsAnimatorIsEnabledAgain) {
    struct NoPictureDrawn : Renderer {
        void Render(Engine&) override {}
    };
    Engine engine{EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, true}};
    Scene& scene = engine.CreateScene("A");
    scene.Activate();
    SceneObject& unit = scene.CreateRoot("Unit");
    Animator& anim = unit.AddComponent<Animator>();
    int poses = 0;
    AnimatorState idle{"Idle", 1.0f, true, {}, {}, [&poses](SceneObject&, float) { ++poses; }};
    idle.drawnOnly = true;
    anim.AddState(std::move(idle));
    anim.SetDefaultState("Idle");
    anim.Play("Idle");
    for (int i = 0; i < 30; ++i) engine.Step();
    EXPECT_EQ(anim.NormalizedTime(), 0.0f);
    unit.SetActive(false);  // enabled again: plays its default state, still quiet
    unit.SetActive(true);
    for (int i = 0; i < 30; ++i) engine.Step();
    EXPECT_EQ(anim.NormalizedTime(), 0.0f);
    EXPECT_EQ(poses, 0);
    NoPictureDrawn picture;
    engine.SetRenderer(&picture);
    for (int i = 0; i < 30; ++i) engine.Step();
    EXPECT_NEAR(anim.NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_EQ(poses, 30);
}

TEST(AnimatorModes, ADrawnOnlyPoseRunsInAWindowAndIsSkippedHeadless) {
    struct Seen {
        std::vector<float> poses;
        std::vector<float> times;
        std::vector<float> xs;
        int beats = 0;
    };
    auto play = [](bool headless) {
        Engine engine{EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, headless}};
        Scene& scene = engine.CreateScene("A");
        scene.Activate();
        SceneObject& unit = scene.CreateRoot("Unit");
        Animator& anim = unit.AddComponent<Animator>();
        Seen seen;
        AnimatorState walk{"Walk", 0.5f, true, Vec3{0, 0, 0}, Vec3{10, 0, 0},
                           [&seen](SceneObject&, float t) { seen.poses.push_back(t); }};
        walk.drawnOnly = true;
        anim.AddState(std::move(walk));
        anim.AddState({"Counted", 1.0f, false, {}, {}, [&seen](SceneObject&, float t) { seen.poses.push_back(-t); }});
        anim.AddEvent("Walk", 0.5f, [&seen] { ++seen.beats; });
        anim.Play("Walk");
        for (int i = 0; i < 45; ++i) {
            engine.Step();
            seen.times.push_back(anim.NormalizedTime());
            seen.xs.push_back(unit.GetTransform().LocalPosition().x);
        }
        anim.Play("Counted");  // not marked: posed in both
        engine.Step();
        return seen;
    };
    const Seen window = play(false);
    const Seen headless = play(true);
    EXPECT_EQ(window.times, headless.times);
    EXPECT_EQ(window.xs, headless.xs);
    EXPECT_EQ(window.beats, 2);
    EXPECT_EQ(headless.beats, 2);
    EXPECT_EQ(window.poses.size(), 46u + 2u);  // the start, 45 frames, then the other state twice
    ASSERT_EQ(headless.poses.size(), 2u);
    EXPECT_LE(headless.poses[0], 0.0f);
}

}  // namespace

TEST(InlineRounding, AgreesWithTheLibraryOnNonNegativeValues) {
    const double below = std::nextafter(0.5, 0.0);  // 0.49999999999999994: x + 0.5 would round up
    for (double x : {0.0, below, 0.5, 1.0, 1.4999999, 1.5, 2.5, 3.75, 1e9 + 0.5, std::nextafter(4503599627370496.0, 0.0),
                     4503599627370496.0, 1e300, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(engine::RoundNonNegative(x), std::round(x)) << x;
        EXPECT_EQ(engine::FloorNonNegative(x), std::floor(x)) << x;
    }
    EXPECT_TRUE(std::isnan(engine::RoundNonNegative(std::nan(""))));
}
