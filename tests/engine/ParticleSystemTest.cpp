/*
 * Steps a real engine frame by frame and checks when a particle system plays, stops and how many
 * particles it holds. The fixture builds one system on one object. The last test runs the same
 * effect in three engine set-ups and compares the recorded histories. The numbers rest on a step
 * of 1/60 second, so 60 steps make one second.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"

using namespace engine;

namespace {

struct ParticleFixture : ::testing::Test {
    Engine engine{EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, true}};
    Scene& scene = engine.CreateScene("P");
    // Members are built in declaration order, and the comma activates the scene before the root
    // object is created in it.
    SceneObject& obj = (scene.Activate(), scene.CreateRoot("Effect"));

    ParticleSystem& Make(float duration, bool loop, bool playOnAwake = true) {
        // The object is off while the fields are set, so switching it on below starts the system
        // with its final settings.
        obj.SetActive(false);
        auto& ps = obj.AddComponent<ParticleSystem>();
        ps.duration = duration;
        ps.loop = loop;
        ps.playOnAwake = playOnAwake;
        ps.emissionRate = 30;
        ps.startLifetime = 0.5f;
        obj.SetActive(true);
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
};

TEST_F(ParticleFixture, StopsItselfAfterItsDurationWhenNotLooping) {
    ParticleSystem& ps = Make(1.0f, false);
    EXPECT_TRUE(ps.IsPlaying());
    Frames(59);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_FALSE(ps.Particles().empty());
    // The 60th step reaches the one-second duration and ends play. The youngest particles live 0.5
    // s more, which the 30 steps below cover.
    Frames(1);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsStopped());  // the last particles are still out
    Frames(30);
    EXPECT_TRUE(ps.IsStopped());
}

TEST_F(ParticleFixture, LoopingSystemPlaysUntilStopped) {
    ParticleSystem& ps = Make(0.5f, true);
    Frames(300);
    EXPECT_TRUE(ps.IsPlaying());
    // 300 steps are 5 s, ten rounds of 0.5 s, so the elapsed time has to start over each round.
    EXPECT_LT(ps.Elapsed(), 0.5f);
    ps.Stop(true);
    // No step runs in between, so this stop takes effect at once, particles included.
    EXPECT_TRUE(ps.IsStopped());
    Frames(10);
    EXPECT_TRUE(ps.Particles().empty());
}

TEST_F(ParticleFixture, PlayRestartsOnlyAStoppedSystemAndReenablingReplays) {
    ParticleSystem& ps = Make(1.0f, false, false);
    Frames(10);
    EXPECT_TRUE(ps.IsStopped());
    ps.Play();
    Frames(30);
    ps.Play();  // already playing: carries on
    // 30 steps give 0.5 s; had the second Play restarted the system, this would read 0.
    EXPECT_NEAR(ps.Elapsed(), 0.5f, 1e-4f);
    ps.playOnAwake = true;
    obj.SetActive(false);
    EXPECT_TRUE(ps.IsStopped());
    obj.SetActive(true);  // switched off and on: plays from the start
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_FLOAT_EQ(ps.Elapsed(), 0.0f);
}

TEST_F(ParticleFixture, EmitsAtItsRateWithinTheParticleCap) {
    ParticleSystem& ps = Make(10.0f, false);
    ps.startLifetime = 100.0f;
    ps.burstCount = 0;
    Frames(60);
    // With no burst and a 100 s lifetime nothing expires, so one second at 30 per second leaves
    // 30. Another second would make 60, but the cap of 40 holds.
    EXPECT_EQ(ps.Particles().size(), 30u);
    ps.maxParticles = 40;
    Frames(60);
    EXPECT_EQ(ps.Particles().size(), 40u);
}

struct NoPicture : Renderer {
    void Render(Engine&) override {}
};

// A window draws the flight and the fading, and so does a headless run given a renderer (a driven
// run in a window); a headless run that nothing draws skips them and must still stop at the same
// frame with the same particles out.
TEST(ParticleModes, AWindowEngineMovesAndFadesWhatAHeadlessOneOnlyCounts) {
    struct Run {
        std::vector<std::size_t> counts;
        std::vector<bool> stopped;
        float firstY = 0, firstAlpha = 1;
    };
    auto play = [](bool headless, bool rendered) {
        Engine engine{EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, headless}};
        NoPicture picture;
        if (rendered) engine.SetRenderer(&picture);
        Scene& scene = engine.CreateScene("P");
        scene.Activate();
        SceneObject& obj = scene.CreateRoot("Effect");
        obj.SetActive(false);
        auto& ps = obj.AddComponent<ParticleSystem>();
        ps.duration = 0.3f;
        ps.emissionRate = 40;
        ps.burstCount = 5;
        ps.maxParticles = 12;
        ps.startLifetime = 0.25f;
        ps.spreadDegrees = 0;  // straight up
        obj.SetActive(true);
        Run run;
        for (int i = 0; i < 60; ++i) {
            engine.Step();
            // After six steps, 0.1 s, the first particle is well inside its 0.25 s life, so
            // front() is valid and is the same particle in each run.
            if (i == 5) {
                run.firstY = ps.Particles().front().position.y;
                run.firstAlpha = ps.Particles().front().color.a;
            }
            run.counts.push_back(ps.Particles().size());
            run.stopped.push_back(ps.IsStopped());
        }
        // The picture is declared after the engine and so is destroyed first; the engine must let
        // go of it before that.
        engine.SetRenderer(nullptr);
        return run;
    };
    const Run window = play(false, false);
    const Run headless = play(true, false);
    const Run driven = play(true, true);
    EXPECT_EQ(driven.firstY, window.firstY);
    EXPECT_EQ(driven.firstAlpha, window.firstAlpha);
    EXPECT_EQ(headless.firstY, 0.0f);
    EXPECT_EQ(window.counts, headless.counts);
    EXPECT_EQ(window.stopped, headless.stopped);
    EXPECT_TRUE(window.stopped.back());
    // Frame index 10 is about 0.18 s in, before the 0.3 s duration ends; the last frame, at 1 s,
    // is past duration plus lifetime, 0.55 s.
    EXPECT_FALSE(window.stopped[10]);
    EXPECT_GT(window.firstY, 5.0f);
    EXPECT_LT(window.firstAlpha, 1.0f);
}

}  // namespace
