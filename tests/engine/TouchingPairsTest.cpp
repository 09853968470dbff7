#include <gtest/gtest.h>

#include <cstdint>

#include "engine/TouchingPairs.h"

using namespace engine;

namespace {

TEST(TouchingPairs, APairBeginsOnceAndEndsWhenAPassLeavesItOut) {
    TouchingPairs pairs;
    pairs.BeginPass();
    EXPECT_FALSE(pairs.Touch({1, 2}));  // begins
    EXPECT_FALSE(pairs.Keep({3, 4}));   // never touched: kept pairs do not start
    pairs.BeginPass();
    EXPECT_TRUE(pairs.Touch({1, 2}));   // goes on
    pairs.BeginPass();
    EXPECT_TRUE(pairs.Keep({1, 2}));    // goes on without a test
    EXPECT_TRUE(pairs.Touching({1, 2}));
    pairs.BeginPass();                  // left out: ends
    EXPECT_FALSE(pairs.Touching({1, 2}));
    pairs.BeginPass();
    EXPECT_FALSE(pairs.Keep({1, 2}));
    EXPECT_FALSE(pairs.Touch({1, 2}));  // begins again
    EXPECT_FALSE(pairs.Touching({2, 1}));  // order counts
}

TEST(TouchingPairs, ForgettingAnIdEndsItsPairsOnly) {
    TouchingPairs pairs;
    pairs.BeginPass();
    pairs.Touch({1, 2});
    pairs.Touch({2, 3});
    pairs.Touch({3, 4});
    pairs.Forget(2);
    pairs.BeginPass();
    EXPECT_FALSE(pairs.Keep({1, 2}));
    EXPECT_FALSE(pairs.Touch({2, 3}));
    EXPECT_TRUE(pairs.Touch({3, 4}));
}

TEST(TouchingPairs, ManyPairsComingAndGoingKeepTheirState) {
    // Far more pairs than the table first holds, most of them ending each pass, so the table both
    // grows in a pass and reuses the slots of ended pairs.
    TouchingPairs pairs;
    for (std::uint64_t pass = 1; pass <= 30; ++pass) {
        pairs.BeginPass();
        for (std::uint64_t a = 1; a <= 300; ++a) {
            const bool now = (a + pass) % 3 == 0 || a % 50 == 0;  // a third move on, a few stay
            const bool before = pass > 1 && ((a + pass - 1) % 3 == 0 || a % 50 == 0);
            if (now) {
                ASSERT_EQ(pairs.Touch({a, a + 1000}), before) << "pass " << pass << " pair " << a;
            }
        }
    }
}

}  // namespace
