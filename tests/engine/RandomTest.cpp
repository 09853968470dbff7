/*
 * Checks the seeded generator from its raw 64-bit output up to the ranges and unit-sphere points
 * drawn from it. Fixed seeds make each run repeat the same draws, so the statistical limits cannot
 * fail by chance from one run to the next. Raw outputs are pinned to exact values, while the
 * derived draws are tested for bounds, coverage and evenness.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <set>

#include "../TempFolder.h"
#include "engine/Engine.h"
#include "engine/Random.h"

using engine::Random;

namespace {

// Reference outputs of splitmix64-seeded xoshiro256**, computed outside this code base: a seed must
// give these numbers on every compiler and standard library.
TEST(RandomTest, FollowsTheReferenceSequence) {
    Random zero(0), answer(42);
    EXPECT_EQ(zero.Next(), 0x99ec5f36cb75f2b4ULL);
    EXPECT_EQ(zero.Next(), 0xbf6e1f784956452aULL);
    EXPECT_EQ(zero.Next(), 0x1a5f849d4933e6e0ULL);
    EXPECT_EQ(answer.Next(), 0x15780b2e0c2ec716ULL);
    EXPECT_EQ(answer.Next(), 0x6104d9866d113a7eULL);
    // Seeding again must discard all earlier state: after two draws from 42, the next output is
    // the first one for seed 0.
    answer.Seed(0);
    EXPECT_EQ(answer.Next(), 0x99ec5f36cb75f2b4ULL);
}

TEST(RandomTest, SameSeedSameDrawsAcrossEveryKind) {
    Random a(7), b(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(a.Range(0, 100), b.Range(0, 100));
        // Kinds of draw are mixed on purpose. If one used up a different amount of the sequence in
        // a and b, the later draws would no longer agree.
        EXPECT_EQ(a.Range(-1.5f, 2.5f), b.Range(-1.5f, 2.5f));
        EXPECT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
        EXPECT_EQ(a.InsideUnitCircle(), b.InsideUnitCircle());
    }
    Random c(8);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += a.Range(0, 1000000) == c.Range(0, 1000000);
    // Two unrelated sequences agree on a value out of a million about once in 10,000 pairs, so
    // three matches in 100 would mean the seeds hardly matter.
    EXPECT_LT(same, 3);
}

TEST(RandomTest, IntegerRangesExcludeTheirMaximumAndCoverTheRest) {
    struct Case {
        int min, max;
    };
    // The last case sits at the top of int and may yield only INT_MAX - 2 and INT_MAX - 1, so a
    // step past the maximum would overflow.
    for (Case c : {Case{0, 3}, Case{-2, 2}, Case{10, 11}, Case{INT_MAX - 2, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        Random r(3);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min));
    }
    Random r(3);
    EXPECT_EQ(r.Range(5, 5), 5);  // an empty range gives its minimum
    EXPECT_EQ(r.Range(5, 4), 5);
    // The width of this range, 2^32 - 1, does not fit in an int.
    for (int i = 0; i < 1000; ++i) ASSERT_LT(r.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, IntegerRangesAreEven) {
    Random r(11);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) counts[static_cast<std::size_t>(r.Range(0, 6))]++;
    // Each face is expected 10,000 times, give or take 500; the standard deviation is about 91.
    for (int n : counts) EXPECT_NEAR(n, draws / 6, draws / 6 / 20);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    Random r(5);
    for (int i = 0; i < 10000; ++i) {
        const float v = r.Range(-3.0f, 4.0f);
        ASSERT_GE(v, -3.0f);
        ASSERT_LE(v, 4.0f);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    // Value has 2^24 steps from 0 to 1 inclusive, so within a few times that many draws both ends
    // come up exactly; at the top, Range then gives its maximum itself.
    Random top(1), bottom(1);
    bool hitOne = false, hitZero = false;
    // The limit of 2^27 draws is eight times the 2^24 steps, and the loop stops at the first hit.
    for (int i = 0; i < (1 << 27) && !hitOne; ++i) hitOne = top.Value() == 1.0f;
    for (int i = 0; i < (1 << 27) && !hitZero; ++i) hitZero = bottom.Value() == 0.0f;
    EXPECT_TRUE(hitOne);
    EXPECT_TRUE(hitZero);
}

TEST(RandomTest, UnitSphereAndCirclePointsStayInsideAndSpreadOut) {
    Random r(9);
    float maxLen = 0;
    int octant[8] = {};
    for (int i = 0; i < 4000; ++i) {
        const engine::Vec3 p = r.InsideUnitSphere();
        ASSERT_LE(p.Length(), 1.0f + 1e-6f);
        maxLen = std::max(maxLen, p.Length());
        // The signs form a three-bit index, x lowest: negative x and z with positive y give 1 + 4
        // = 5. Each octant should get about 4000 / 8 = 500 points.
        octant[(p.x < 0) | (p.y < 0) << 1 | (p.z < 0) << 2]++;
        ASSERT_LE(r.InsideUnitCircle().Length(), 1.0f + 1e-6f);
    }
    EXPECT_GT(maxLen, 0.98f);
    for (int n : octant) EXPECT_NEAR(n, 500, 100);
}

TEST(RandomTest, SharedIsTheEnginesSeededGenerator) {
    TempFolder dir;
    engine::Engine eng{engine::EngineConfig{dir.Path(), dir.Path(), 42, true}};
    EXPECT_EQ(&Random::Shared(), &eng.Rand());
    // The first output for seed 42, so this also requires that building the engine draws nothing
    // from the generator.
    EXPECT_EQ(Random::Shared().Next(), 0x15780b2e0c2ec716ULL);
}

}  // namespace
