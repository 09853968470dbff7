/*
 * Runs the title screen headless and samples the local positions of its moving objects frame by
 * frame. The first run checks that the logo falls to rest, that the slime changes sprites and that
 * the convoy leaves on the right and re-enters from the left. A second run with the same seed must
 * reach the same positions after the same number of frames.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameFixture.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"

namespace {

struct IntroMotionTest : GameFixture {
    void SetUp() override { StartGame(3); }
    engine::SceneObject& Find(const char* path) {
        engine::SceneObject* o = app->Engine().FindObject(path);
        // Throwing ends the test with the path in the message; a null could not be returned as a
        // reference.
        if (!o) throw std::runtime_error(std::string("no ") + path);
        return *o;
    }
};

TEST_F(IntroMotionTest, TheTitleScreenMovesTheSameWayInEveryRun) {
    engine::SceneObject& logo = Find("IntroCanvas/Logo");
    engine::SceneObject& tank = Find("IntroCanvas/Convoy/Cannon");
    engine::SceneObject& slime = Find("IntroCanvas/Convoy/Slime");
    const float rest = 260;  // where the builder puts the logo

    app->RunHeadless(6);
    const float falling = logo.GetTransform().LocalPosition().y;
    EXPECT_GT(falling, rest + 100) << "the logo drops in from above";
    const float tankStart = tank.GetTransform().LocalPosition().x;
    std::set<std::string> strides;
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        app->RunHeadless(1);
        strides.insert(slime.GetComponent<engine::Image>()->GetSprite().name);
        const float x = tank.GetTransform().LocalPosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(logo.GetTransform().LocalPosition().y, rest, 1.0f) << "and comes to rest where it was placed";
    EXPECT_GE(strides.size(), 3u) << "the monsters walk";
    EXPECT_GT(highest, 360.0f) << "the convoy drives off the right edge";
    EXPECT_LT(lowest, tankStart) << "and comes back in from the left";
    EXPECT_GT(lowest, -460.0f);

    // Driven by the game clock: a second run is the same picture at the same frame.
    const engine::Vec3 logoAt = logo.GetTransform().LocalPosition(), tankAt = tank.GetTransform().LocalPosition();
    // This destroys the first game, so logo, tank and slime dangle from here on; the end positions
    // were copied first and the objects are looked up anew.
    StartGame(3);
    // 6 + 1200 = 1206 frames, the same total as the first run; the exact comparisons below depend
    // on it.
    app->RunHeadless(6 + 60 * 20);
    EXPECT_EQ(Find("IntroCanvas/Logo").GetTransform().LocalPosition().y, logoAt.y);
    EXPECT_EQ(Find("IntroCanvas/Convoy/Cannon").GetTransform().LocalPosition().x, tankAt.x);
}

}  // namespace
