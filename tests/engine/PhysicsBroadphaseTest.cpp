/*
 * Checks the grid that finds overlapping boxes, first with small hand-worked layouts and then with
 * a random field compared to a test of every pair. Results are index pairs into the box list of
 * that call. One grid is kept through the many passes of a random run, so state carried over from
 * earlier passes is tested too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/GridBroadphase.h"

using namespace engine;

namespace {

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Aabb2 At(float x, float y, float half) { return {{x - half, y - half}, {x + half, y + half}}; }

// The pairs come in no set order.
Pairs Sorted(Pairs pairs) {
    // This orders the list but not the two indices inside a pair, so the tests also require the
    // smaller index first.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST(PhysicsBroadphase, EachPairOnceEvenAcrossManyCells) {
    GridBroadphase grid;
    grid.SetCellSize(0.1f);
    // Two large boxes sharing dozens of cells, and one small box inside both.
    const std::vector<Aabb2> boxes = {At(0, 0, 2), At(1, 1, 2), At(-2.2f, -2.2f, 0.5f), At(0.5f, 0.5f, 0.05f)};
    Pairs out;
    grid.FindPairs(boxes, out);
    // Box 2 ends at -1.7, which reaches box 0 (from -2) but not box 1 (from -1). A pair reported
    // once per shared cell would show up here as a duplicate.
    EXPECT_EQ(Sorted(out), (Pairs{{0, 1}, {0, 2}, {0, 3}, {1, 3}}));
}

TEST(PhysicsBroadphase, BoxesThatAreNotFiniteTakeNoPart) {
    GridBroadphase grid;
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // The last two boxes are finite, but the distance between them, 6e38, is beyond the range of a
    // float, so the grid has to cope with an extent that overflows.
    const std::vector<Aabb2> boxes = {At(0, 0, 1), {{nan, 0}, {1, 1}}, {{-inf, -inf}, {inf, inf}}, At(0.5f, 0, 1),
                                      At(-3e38f, 0, 1), At(3e38f, 0, 1)};
    Pairs out;
    grid.FindPairs(boxes, out);
    EXPECT_EQ(Sorted(out), (Pairs{{0, 3}}));
}

TEST(PhysicsBroadphase, FiltersMustAcceptEachOther) {
    // Four boxes on one spot: a plain one, two that only meet the first category, and one that
    // meets nothing.
    const std::vector<Aabb2> boxes(4, At(0, 0, 1));
    // Each filter is a category and a mask. Boxes 1 and 2 have category 0b10 and mask 0b01, so
    // they refuse each other. Box 0 accepts box 3, but the zero mask of box 3 refuses it in
    // return.
    const std::vector<PairFilter> filters = {{0b01, 0xFFFFFFFFu}, {0b10, 0b01}, {0b10, 0b01}, {0b01, 0}};
    GridBroadphase grid;
    Pairs out;
    grid.FindPairs(boxes, filters, out);
    EXPECT_EQ(Sorted(out), (Pairs{{0, 1}, {0, 2}}));
    EXPECT_THROW(grid.FindPairs(boxes, std::vector<PairFilter>(3), out), std::invalid_argument);
}

TEST(PhysicsBroadphase, CellSizeMustBePositive) {
    GridBroadphase grid;
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) EXPECT_THROW(grid.SetCellSize(bad), std::invalid_argument);
    // The refused sizes left the default in place.
    EXPECT_EQ(grid.CellSize(), GridBroadphase::kDefaultCellSize);
}

}  // namespace

namespace {

// Reference answer for the random runs. Empty filters let all boxes meet, and the loops give pairs
// already in sorted order, smaller index first.
Pairs BruteForce(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters) {
    Pairs out;
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
        for (std::uint32_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].Finite() && boxes[j].Finite() && boxes[i].Overlaps(boxes[j]) &&
                (filters.empty() || filters[i].Accepts(filters[j])))
                out.emplace_back(i, j);
    return out;
}

struct Body {
    std::uint64_t id;
    Aabb2 box;
    PairFilter filter;
};

// Passes over a changing field, each checked against every pair tested by hand: bodies move, come
// to rest and start again, come and go, turn not finite, fly far away and back; filters and the
// cell size change on the way.
void RunChangingField(bool withIds, bool withFilters, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(0, 7.2f), y(0, 12.8f), half(0.02f, 0.4f), unit(0, 1);
    std::uint64_t nextId = 1;
    auto newBody = [&] {
        const float h = half(rng);
        const std::uint32_t category = 1u << (rng() % 3);
        const std::uint32_t mask = rng() % 8 == 0 ? 0u : 0b101u | (1u << (rng() % 3));  // some meet nothing
        // Ids count up and new bodies go to the back, so the list stays sorted by id even after
        // erasures.
        return Body{nextId++, At(x(rng), y(rng), h), {category, mask}};
    };
    std::vector<Body> bodies;
    for (int i = 0; i < 120; ++i) bodies.push_back(newBody());
    GridBroadphase grid;
    for (int pass = 0; pass < 80; ++pass) {
        // Phases: all still, a few moving, half moving, all moving.
        const float moving = std::array{0.0f, 0.05f, 0.5f, 1.0f}[(pass / 5) % 4];
        for (Body& b : bodies)
            if (unit(rng) < moving) {
                const Vec2 step{(unit(rng) - 0.5f) * 0.3f, (unit(rng) - 0.5f) * 0.3f};
                b.box = {b.box.min + step, b.box.max + step};
            }
        if (pass % 7 == 3) bodies.erase(bodies.begin() + static_cast<long>(rng() % bodies.size()));
        if (pass % 5 == 1) bodies.push_back(newBody());
        if (pass % 11 == 4) bodies[rng() % bodies.size()].box.min.x = std::nanf("");
        if (pass % 13 == 6) bodies[rng() % bodies.size()].box = At(1e6f, -1e6f, 0.5f);  // far away
        if (pass % 13 == 9) bodies[rng() % bodies.size()].box = At(x(rng), y(rng), 2.0f);  // large
        if (pass % 17 == 8) bodies[rng() % bodies.size()].filter.mask ^= 0b010u;
        if (pass == 40) grid.SetCellSize(0.3f);
        // Id 0 lands behind a body with a higher id. With ids in use this pass must throw; without
        // them the body simply stays in the field.
        if (pass % 19 == 10) bodies.insert(bodies.begin() + 1, Body{0, At(3, 3, 0.3f), {}});  // an id out of order

        std::vector<Aabb2> boxes;
        std::vector<PairFilter> filters;
        std::vector<std::uint64_t> ids;
        for (const Body& b : bodies) {
            // The lists run in parallel by index; filters or ids stay empty when the run goes
            // without them.
            boxes.push_back(b.box);
            if (withFilters) filters.push_back(b.filter);
            if (withIds) ids.push_back(b.id);
        }
        Pairs out;
        if (withIds && !std::is_sorted(ids.begin(), ids.end())) {
            EXPECT_THROW(grid.FindPairs(boxes, filters, ids, out), std::invalid_argument);
            // Taking the body out again restores the order, and the next pass shows that the
            // refusal did not upset the kept grid.
            bodies.erase(bodies.begin() + 1);
            continue;
        }
        grid.FindPairs(boxes, filters, ids, out);
        // A mismatch ends this run, since later passes build on the same grid; the caller still
        // goes on to the next combination.
        ASSERT_EQ(Sorted(out), BruteForce(boxes, filters)) << "pass " << pass;
    }
}

TEST(PhysicsBroadphase, KeptGridFindsExactlyTheOverlappingPairsAsTheFieldChanges) {
    for (bool withIds : {true, false})
        for (bool withFilters : {false, true})
            for (unsigned seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(testing::Message() << "ids " << withIds << " filters " << withFilters << " seed " << seed);
                RunChangingField(withIds, withFilters, seed);
            }
}

TEST(PhysicsBroadphase, IdsMustMatchTheBoxesAndIncrease) {
    GridBroadphase grid;
    const std::vector<Aabb2> boxes = {At(0, 0, 1), At(0.5f, 0, 1), At(1, 0, 1)};
    Pairs out;
    EXPECT_THROW(grid.FindPairs(boxes, {}, {1, 2}, out), std::invalid_argument);
    // Equal ids are refused too: they must strictly increase.
    EXPECT_THROW(grid.FindPairs(boxes, {}, {1, 3, 3}, out), std::invalid_argument);
    // A refused pass leaves the kept state alone.
    grid.FindPairs(boxes, {}, {1, 2, 3}, out);
    EXPECT_EQ(Sorted(out), (Pairs{{0, 1}, {0, 2}, {1, 2}}));
    EXPECT_THROW(grid.FindPairs(boxes, {}, {3, 2, 1}, out), std::invalid_argument);
    // Id 2 is gone, so the box with id 3 moves from index 2 to 1, and the pair is given by the new
    // indices, not by ids.
    grid.FindPairs({boxes[0], boxes[2]}, {}, {1, 3}, out);
    EXPECT_EQ(Sorted(out), (Pairs{{0, 1}}));
}

}  // namespace
