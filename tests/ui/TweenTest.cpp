#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WidgetFixture.h"
#include "engine/Engine.h"
#include "ui/BounceAnimation.h"
#include "ui/RotationObjAni.h"

namespace widgettest {
namespace {

constexpr double kFrame = engine::Engine::kFixedStep;

struct TweenTest : WidgetFixture {
    // Seconds (since the first recorded frame) at which each hop leaves the resting height.
    std::vector<double> HopStarts(const engine::SceneObject& o, float restY, int frames) {
        std::vector<double> starts;
        bool resting = true;
        for (int f = 0; f < frames; ++f) {
            Step();
            const bool up = o.GetTransform().LocalPosition().y > restY + 0.01f;
            if (up && resting) starts.push_back((f + 1) * kFrame);
            resting = !up;
        }
        return starts;
    }
};

TEST_F(TweenTest, HopAtOnceThenEveryRePlayTimePlusTheHopAndWaitAfterReenabling) {
    engine::SceneObject& icon = canvas->CreateChild("Icon");
    icon.GetTransform().SetLocalPosition({40, 10, 0});
    icon.SetActive(false);
    auto& bounce = icon.AddComponent<BounceAnimation>();
    bounce.rePlayTime = 2.0f;
    icon.SetActive(true);

    // 0.9 s hop plus 2 s wait: hops at 0, 2.9 and 5.8 s.
    const std::vector<double> starts = HopStarts(icon, 10, 400);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 0.0, 2.5 * kFrame);
    EXPECT_NEAR(starts[1], 2.9, 2.5 * kFrame);
    EXPECT_NEAR(starts[2], 5.8, 2.5 * kFrame);

    // Re-enabled in mid-hop: back at rest at once, then the 2-second wait comes first.
    icon.SetActive(false);
    icon.SetActive(true);
    EXPECT_EQ(icon.GetTransform().LocalPosition(), (engine::Vec3{40, 10, 0}));
    const std::vector<double> again = HopStarts(icon, 10, 200);
    ASSERT_FALSE(again.empty());
    EXPECT_NEAR(again[0], 2.0, 2.5 * kFrame);
}

TEST_F(TweenTest, HopPeaksAtAHundredAndStandsAtDepthOne) {
    engine::SceneObject& icon = canvas->CreateChild("Icon");
    icon.GetTransform().SetLocalPosition({0, 0, 0});
    auto& bounce = icon.AddComponent<BounceAnimation>();
    bounce.rePlayTime = 5.0f;
    bounce.moveY = 7.0f;  // not used by the hop
    float top = 0;
    for (int f = 0; f < 60; ++f) {
        Step();
        top = std::max(top, icon.GetTransform().LocalPosition().y);
    }
    EXPECT_FLOAT_EQ(top, 100.0f);
    EXPECT_FLOAT_EQ(icon.GetTransform().LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(icon.GetTransform().LocalPosition().z, 1.0f);
}

TEST_F(TweenTest, OtherTypesBobContinuouslyByMoveYOverRePlayTime) {
    // Template values are set before the object is first enabled.
    engine::SceneObject& arrow = canvas->CreateChild("Arrow");
    arrow.SetActive(false);
    auto& bounce = arrow.AddComponent<BounceAnimation>();
    bounce.type = 1;
    bounce.moveY = 30.0f;
    bounce.rePlayTime = 1.0f;
    arrow.SetActive(true);
    std::vector<float> ys;
    for (int f = 0; f < 180; ++f) {
        Step();
        ys.push_back(arrow.GetTransform().LocalPosition().y);
    }
    // Peaks of 30 about every second, never resting for more than a frame.
    EXPECT_FLOAT_EQ(*std::max_element(ys.begin(), ys.end()), 30.0f);
    EXPECT_NEAR(ys[29], 30.0f, 2.0f);
    EXPECT_NEAR(ys[89], 30.0f, 2.0f);
    EXPECT_NEAR(ys[149], 30.0f, 2.0f);
    int resting = 0;
    for (float y : ys) resting += y < 0.01f ? 1 : 0;
    EXPECT_LE(resting, 6);
}

TEST_F(TweenTest, RotationTurnsOncePerPlaytimeInWorldSpaceAndStartsOverWhenEnabled) {
    engine::SceneObject& frame = canvas->CreateChild("Frame");
    frame.GetTransform().SetLocalEuler({0, 0, 30});
    engine::SceneObject& ring = frame.CreateChild("Ring");
    auto& spin = ring.AddComponent<RotationObjAni>();
    spin.playtime = 2.0f;
    Step(30);  // a quarter turn
    EXPECT_NEAR(ring.GetTransform().WorldRotationZ(), 90.0f, 4.0f);
    Step(120);  // one more whole turn
    EXPECT_NEAR(ring.GetTransform().WorldRotationZ(), 90.0f, 6.0f);

    ring.SetActive(false);
    ring.SetActive(true);
    Step(15);
    EXPECT_NEAR(ring.GetTransform().WorldRotationZ(), 45.0f, 4.0f);
}

}  // namespace
}  // namespace widgettest
