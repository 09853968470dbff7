/*
 * Tests the shape geometry by itself, with no engine or scene. Two tables drive the overlap and
 * ray tests, one row per case with a name that is printed on failure, while the disc test sweeps
 * directions around several shapes. Boxes are given by centre, half-size and angle in degrees, and
 * capsules by the two ends of their core and a radius. A new case for overlaps or rays needs only
 * a new row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/Shape2D.h"

using namespace engine;

namespace {

struct OverlapCase {
    const char* name;
    // Box takes half-sizes here: {1, 1} is a square 2 wide whose corners reach 1.414 from the
    // centre once turned by 45 degrees.
    Shape2D a, b;
    // Bare contact counts as overlap: circles of radius 1 and 0.5 with centres 1.5 apart are
    // expected to be true.
    bool overlaps;
};

// Cases chosen so that the rotation (or the round ends) decides: the bounding boxes alone or the
// shape without its rotation would answer the other way.
const OverlapCase kOverlapCases[] = {
    {"circles touching", Shape2D::Circle({0, 0}, 1), Shape2D::Circle({1.5f, 0}, 0.5f), true},
    {"circles apart", Shape2D::Circle({0, 0}, 1), Shape2D::Circle({1.6f, 0}, 0.5f), false},
    {"upright box misses circle above", Shape2D::Box({0, 0}, {1, 1}, 0.0f), Shape2D::Circle({0, 1.3f}, 0.2f), false},
    {"diamond corner reaches circle above", Shape2D::Box({0, 0}, {1, 1}, 45.0f), Shape2D::Circle({0, 1.3f}, 0.2f), true},
    {"long box turned upright", Shape2D::Box({0, 0}, {2, 0.25f}, 90.0f), Shape2D::Circle({0, 1.5f}, 0.3f), true},
    {"long box lying", Shape2D::Box({0, 0}, {2, 0.25f}, 0.0f), Shape2D::Circle({0, 1.5f}, 0.3f), false},
    {"circle in box corner zone", Shape2D::Box({3, 3}, {1, 1}, 0.0f), Shape2D::Circle({4.3f, 4.3f}, 0.4f), false},
    {"circle near box corner", Shape2D::Box({3, 3}, {1, 1}, 0.0f), Shape2D::Circle({4.2f, 4.2f}, 0.3f), true},
    {"capsule end touches circle", Shape2D::Capsule({0, -1}, {0, 1}, 0.5f), Shape2D::Circle({0, 1.8f}, 0.35f), true},
    {"capsule corner is round", Shape2D::Capsule({0, -1}, {0, 1}, 0.5f), Shape2D::Circle({0.45f, 1.45f}, 0.02f), false},
    {"capsule side", Shape2D::Capsule({0, -1}, {0, 1}, 0.5f), Shape2D::Circle({0.55f, 0}, 0.06f), true},
    {"turned capsule end", Shape2D::Capsule({-1, 0}, {1, 0}, 0.5f), Shape2D::Circle({1.3f, 0.3f}, 0.1f), true},
    {"boxes with crossing bounds only", Shape2D::Box({0, 0}, {1, 1}, 0.0f), Shape2D::Box({1.9f, 1.9f}, {1, 1}, 45.0f), false},
    {"boxes corner into face", Shape2D::Box({0, 0}, {1, 1}, 0.0f), Shape2D::Box({1.6f, 1.6f}, {1, 1}, 45.0f), true},
    {"capsule above box", Shape2D::Capsule({-2, 1.4f}, {2, 1.4f}, 0.3f), Shape2D::Box({0, 0}, {1, 1}, 0.0f), false},
    {"capsule reaches box", Shape2D::Capsule({-2, 1.4f}, {2, 1.4f}, 0.5f), Shape2D::Box({0, 0}, {1, 1}, 0.0f), true},
    {"capsule core cuts diamond", Shape2D::Capsule({-2, 1.4f}, {2, 1.4f}, 0.0f), Shape2D::Box({0, 0}, {1, 1}, 45.0f), true},
    {"capsule end near box corner", Shape2D::Capsule({2, 2}, {4, 4}, 1.3f), Shape2D::Box({0, 0}, {1, 1}, 0.0f), false},
    {"crossing thin capsules", Shape2D::Capsule({-1, -1}, {1, 1}, 0.01f), Shape2D::Capsule({-1, 1}, {1, -1}, 0.01f), true},
    {"parallel capsules apart", Shape2D::Capsule({-1, 0}, {1, 0}, 0.2f), Shape2D::Capsule({-1, 0.5f}, {1, 0.5f}, 0.2f), false},
    {"parallel capsules touching", Shape2D::Capsule({-1, 0}, {1, 0}, 0.3f), Shape2D::Capsule({-1, 0.5f}, {1, 0.5f}, 0.3f), true},
    {"collinear capsules overlap", Shape2D::Capsule({0, 0}, {2, 0}, 0.0f), Shape2D::Capsule({1, 0}, {3, 0}, 0.0f), true},
};

// Runs each pair both ways round, since the answer must not depend on which shape is asked. The
// two corner cases of the boxes show how fine the line is: along the diagonal the square reaches
// 1.414 and the turned box 1, together 2.414. Centres at (1.9, 1.9) are 2.687 apart and miss,
// while (1.6, 1.6) is 2.263 away and overlaps.
TEST(PhysicsShape, OverlapIsExactAndSymmetric) {
    for (const OverlapCase& c : kOverlapCases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps) << c.name;
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps) << c.name << " (swapped)";
        // Holds in one direction only: bounds may meet while the shapes stay apart, as with the
        // boxes whose bounds cross, but overlapping shapes with separate bounds would be an error.
        if (c.overlaps) {
            EXPECT_TRUE(c.a.Bounds().Overlaps(c.b.Bounds())) << c.name << ": bounds must cover the shape";
        }
    }
}

// Overlap tests end early on these discs, so a disc too large or too small gives wrong answers.
TEST(PhysicsShape, InnerDiscLiesWithinAndOuterDiscHoldsTheShape) {
    // The shapes differ in how far apart their two discs are. For a circle they coincide; for the
    // long capsule the inner radius is 0.4 and the outer about 1.58 + 0.4, half the core plus the
    // radius.
    const Shape2D shapes[] = {
        Shape2D::Circle({1, 2}, 0.7f),
        Shape2D::Capsule({-1, 0.5f}, {2, 1.5f}, 0.4f),
        Shape2D::Capsule({3, 3}, {3, 3}, 0.5f),  // no core: a circle
        Shape2D::Box({0, 0}, {1.5f, 0.25f}, 30.0f),
        Shape2D::Box({-2, 1}, {0.5f, 0.5f}, 0.0f),
        Shape2D::Box({4, -1}, {0.2f, 2.0f}, 110.0f),
    };
    for (const Shape2D& s : shapes) {
        bool innerTouchesTheEdge = false, outerTouchesTheShape = false;
        for (int k = 0; k < 360; ++k) {
            const float a = static_cast<float>(k) * kDegToRad;
            const Vec2 dir{std::cos(a), std::sin(a)};
            // The factors just below and above 1 keep rounding at the edge from deciding the
            // result.
            EXPECT_TRUE(s.Contains(s.Center() + dir * (s.InnerRadius() * 0.999f))) << "angle " << k;
            EXPECT_FALSE(s.Contains(s.Center() + dir * (s.OuterRadius() * 1.001f))) << "angle " << k;
            // One direction out of 360 is enough, so the results are gathered with |=. A long box
            // meets its inner disc only at its long sides and its outer disc only at its corners.
            // The one percent slack allows for corners that fall between whole degrees.
            innerTouchesTheEdge |= !s.Contains(s.Center() + dir * (s.InnerRadius() * 1.01f));
            outerTouchesTheShape |= s.Contains(s.Center() + dir * (s.OuterRadius() * 0.99f));
        }
        // Neither disc is needlessly loose.
        EXPECT_TRUE(innerTouchesTheEdge);
        EXPECT_TRUE(outerTouchesTheShape);
    }
}

TEST(PhysicsShape, ContainsFollowsTheTurnedShape) {
    const Shape2D diamond = Shape2D::Box({0, 0}, {1, 1}, 45.0f);
    // The diamond holds points with |x| + |y| up to 1.414, so 1.4 is in, while 0.9 + 0.9 = 1.8 is
    // out.
    EXPECT_TRUE(diamond.Contains({0, 1.4f}));
    EXPECT_FALSE(diamond.Contains({0.9f, 0.9f}));  // inside the upright square, outside the diamond
    const Shape2D capsule = Shape2D::Capsule({0, -1}, {0, 1}, 0.5f);
    EXPECT_TRUE(capsule.Contains({0, 1.49f}));
    // The point is 0.636 from the core's end at (0, 1), more than the radius of 0.5, although a
    // box around the capsule would hold it.
    EXPECT_FALSE(capsule.Contains({0.45f, 1.45f}));
}

struct RayCase {
    const char* name;
    Shape2D shape;
    Vec2 origin, direction;
    float maxDistance;
    // Empty means the ray must miss; 0 means it starts inside the shape.
    std::optional<float> distance;
};

// Directions are of unit length, so distances can be read off the coordinates. For the round end,
// the ray at y = 1.2 passes 0.2 above the core's end, and sqrt(0.25 - 0.04) = 0.4583 is how far
// before x = 5 it meets the cap.
const RayCase kRayCases[] = {
    {"circle ahead", Shape2D::Circle({5, 0}, 1), {0, 0}, {1, 0}, 100, 4.0f},
    {"circle beyond reach", Shape2D::Circle({5, 0}, 1), {0, 0}, {1, 0}, 3.9f, std::nullopt},
    {"circle behind", Shape2D::Circle({-5, 0}, 1), {0, 0}, {1, 0}, 100, std::nullopt},
    {"circle passed by", Shape2D::Circle({5, 1.2f}, 1), {0, 0}, {1, 0}, 100, std::nullopt},
    {"origin inside", Shape2D::Circle({0, 0}, 1), {0.5f, 0}, {1, 0}, 100, 0.0f},
    {"diamond corner", Shape2D::Box({5, 0}, {1, 1}, 45.0f), {0, 0}, {1, 0}, 100, 5.0f - 1.41421356f},
    {"box face from above", Shape2D::Box({0, 0}, {2, 0.5f}, 0.0f), {1, 3}, {0, -1}, 100, 2.5f},
    {"box missed sideways", Shape2D::Box({0, 0}, {2, 0.5f}, 0.0f), {2.1f, 3}, {0, -1}, 100, std::nullopt},
    {"capsule side", Shape2D::Capsule({5, -1}, {5, 1}, 0.5f), {0, 0}, {1, 0}, 100, 4.5f},
    {"capsule round end", Shape2D::Capsule({5, -1}, {5, 1}, 0.5f), {0, 1.2f}, {1, 0}, 100, 5.0f - 0.45825757f},
    {"capsule along its axis", Shape2D::Capsule({0, 2}, {0, 4}, 0.5f), {0, 0}, {0, 1}, 100, 1.5f},
};

TEST(PhysicsShape, RaycastDistances) {
    for (const RayCase& c : kRayCases) {
        const std::optional<float> t = c.shape.Raycast(c.origin, c.direction, c.maxDistance);
        // Must be an ASSERT: the comparison below reads both values, so hit and miss have to agree
        // first. A mismatch ends the test and leaves the later rows unrun.
        ASSERT_EQ(t.has_value(), c.distance.has_value()) << c.name;
        if (t) {
            EXPECT_NEAR(*t, *c.distance, 1e-4f) << c.name;
        }
    }
}

}  // namespace
