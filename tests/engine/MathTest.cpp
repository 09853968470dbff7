/*
 * Checks two angle helpers against hand-worked directions: one gives a counter-clockwise turn from
 * up, the other a clockwise bearing from up.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"

using engine::Vec2;

// A picture drawn pointing up turns by AngleTowards to point at its target (counter-clockwise z).
TEST(MathAngleTowards, TurnsThePictureUpAxisTowardsTheTarget) {
    struct Case {
        Vec2 from, to;
        float degrees;
    };
    const Case cases[] = {
        {{0, 0}, {0, 5}, 0},      {{0, 0}, {-3, 0}, 90},    {{0, 0}, {0, -2}, 180},
        {{0, 0}, {4, 0}, 270},    {{1, 1}, {2, 2}, 315},    {{10, -4}, {9, -3}, 45},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::AngleTowards(c.from, c.to), c.degrees, 1e-3f) << c.to.x << "," << c.to.y;
}

TEST(MathBearingDegrees, ClockwiseFromUp) {
    EXPECT_NEAR(engine::BearingDegrees({0, 1}), 0, 1e-4f);
    EXPECT_NEAR(engine::BearingDegrees({1, 0}), 90, 1e-4f);
    EXPECT_NEAR(engine::BearingDegrees({-1, 0}), -90, 1e-4f);
    // Straight down is as far clockwise as counter-clockwise, so 180 and -180 both pass.
    EXPECT_NEAR(std::abs(engine::BearingDegrees({0, -1})), 180, 1e-4f);
}
