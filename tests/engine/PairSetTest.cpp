#include <gtest/gtest.h>

#include <vector>

#include "engine/PairSet.h"

using namespace engine;

namespace {

TEST(PairSet, HoldsExactlyTheLastListAssigned) {
    // Enough pairs to grow the table several times, many sharing a first id (as one collider's
    // contacts do), then a shorter list: nothing of the first may linger.
    std::vector<PairSet::Pair> many;
    for (std::uint64_t a = 1; a <= 40; ++a)
        for (std::uint64_t b = a + 1; b <= a + 5; ++b) many.push_back({a, b});
    PairSet set;
    EXPECT_FALSE(set.Contains({1, 2}));
    set.Assign(many);
    for (const auto& p : many) EXPECT_TRUE(set.Contains(p)) << p.first << "," << p.second;
    EXPECT_FALSE(set.Contains({2, 1}));  // order counts
    EXPECT_FALSE(set.Contains({1, 7}));
    EXPECT_FALSE(set.Contains({0, 0}));  // the empty slot's mark is never a member

    set.Assign({{3, 4}, {0, 9}, {3, 4}});
    EXPECT_TRUE(set.Contains({3, 4}));
    EXPECT_FALSE(set.Contains({0, 9}));  // a zero id is left out
    EXPECT_FALSE(set.Contains({1, 2}));
    set.Assign({});
    EXPECT_FALSE(set.Contains({3, 4}));
}

}  // namespace
