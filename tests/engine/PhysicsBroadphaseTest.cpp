#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/GridBroadphase.h"

using namespace engine;

namespace {

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Aabb2 At(float x, float y, float half) { return {{x - half, y - half}, {x + half, y + half}}; }

TEST(PhysicsBroadphase, EachPairOnceSortedEvenAcrossManyCells) {
    GridBroadphase grid;
    grid.SetCellSize(0.1f);
    // Two large boxes sharing dozens of cells, and one small box inside both.
    const std::vector<Aabb2> boxes = {At(0, 0, 2), At(1, 1, 2), At(-2.2f, -2.2f, 0.5f), At(0.5f, 0.5f, 0.05f)};
    Pairs out;
    grid.FindPairs(boxes, out);
    EXPECT_EQ(out, (Pairs{{0, 1}, {0, 2}, {0, 3}, {1, 3}}));
}

TEST(PhysicsBroadphase, BoxesThatAreNotFiniteTakeNoPart) {
    GridBroadphase grid;
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const std::vector<Aabb2> boxes = {At(0, 0, 1), {{nan, 0}, {1, 1}}, {{-inf, -inf}, {inf, inf}}, At(0.5f, 0, 1),
                                      At(-3e38f, 0, 1), At(3e38f, 0, 1)};
    Pairs out;
    grid.FindPairs(boxes, out);
    EXPECT_EQ(out, (Pairs{{0, 3}}));
}

TEST(PhysicsBroadphase, FiltersMustAcceptEachOther) {
    // Four boxes on one spot: a plain one, two that only meet the first category, and one that
    // meets nothing.
    const std::vector<Aabb2> boxes(4, At(0, 0, 1));
    const std::vector<PairFilter> filters = {{0b01, 0xFFFFFFFFu}, {0b10, 0b01}, {0b10, 0b01}, {0b01, 0}};
    GridBroadphase grid;
    Pairs out;
    grid.FindPairs(boxes, filters, out);
    EXPECT_EQ(out, (Pairs{{0, 1}, {0, 2}}));
    EXPECT_THROW(grid.FindPairs(boxes, std::vector<PairFilter>(3), out), std::invalid_argument);
}

TEST(PhysicsBroadphase, CellSizeMustBePositive) {
    GridBroadphase grid;
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) EXPECT_THROW(grid.SetCellSize(bad), std::invalid_argument);
    EXPECT_EQ(grid.CellSize(), GridBroadphase::kDefaultCellSize);
}

}  // namespace
