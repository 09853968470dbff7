#pragma once
// Uniform grid over the boxes of one pass: finds every pair of overlapping boxes, each once, in
// time near-linear in the number of boxes. The boxes stay binned between passes, so a pass only
// rewrites the boxes that changed and then tests every cell's boxes among themselves.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/CellGrid.h"
#include "engine/Shape2D.h"

namespace engine {

class GridBroadphase {
public:
    using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

    // World units; the battle canvas of 7.2 x 12.8 is 4.5 x 8 such cells, each holding a few
    // small bodies (the cell tests run four boxes at a time, so fuller cells cost little).
    static constexpr float kDefaultCellSize = 1.6f;
    // Cells grow when the boxes spread wider than this many cells per axis.
    static constexpr int kMaxCellsPerAxis = 64;

    float CellSize() const { return cellSize_; }
    void SetCellSize(float size);  // throws std::invalid_argument unless positive and finite

    // Pairs (i, j), i < j, of indices into boxes whose boxes overlap, each once and in no set
    // order; boxes that are not finite take no part.
    void FindPairs(const std::vector<Aabb2>& boxes, Pairs& out) { FindPairs(boxes, {}, {}, out); }
    // As above, keeping only pairs whose filters accept each other; filters is empty (every pair
    // counts) or holds one filter per box (else std::invalid_argument).
    void FindPairs(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters, Pairs& out) {
        FindPairs(boxes, filters, {}, out);
    }
    // As above; ids is empty or names each box's body with a strictly increasing id (else
    // std::invalid_argument), so that a body that stays put stays binned when others come and go.
    // Without ids, box i is taken for the last pass's box i. Either way a box is compared with its
    // body's last box by value, so the ids decide how much work is saved, never the pairs.
    void FindPairs(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters,
                   const std::vector<std::uint64_t>& ids, Pairs& out);

private:
    // What the grid holds of one body; a body's key in the grid is its place in bodies_.
    struct Body {
        Aabb2 box;
        PairFilter filter;
        bool binned = false;
    };

    void CheckIds(const std::vector<std::uint64_t>& ids) const;
    // Gives every box its body (keys_), carrying bodies over from the last pass by id; bodies
    // whose boxes are gone leave the grid. sameIds: ids are the last pass's.
    void MatchBodies(const std::vector<std::uint64_t>& ids, bool sameIds, std::size_t count);
    std::uint32_t NewBody();
    void DropBody(std::uint32_t key);
    // Whether the lattice still fits boxes spread over area.
    bool LatticeFits(const Aabb2& area) const;
    // Lays the grid out again from the bodies, on a new lattice over area when asked.
    void Rebin(bool newLattice, const Aabb2& area);

    float cellSize_ = kDefaultCellSize;
    float latticeCellSize_ = 0;  // the cell size setting the lattice was made with; 0 before the first
    CellGrid grid_;
    std::vector<Body> bodies_;
    std::vector<std::uint32_t> freeKeys_;

    // The last pass.
    std::vector<std::uint32_t> keys_;  // by box
    bool keysInOrder_ = true;          // box i's key is i
    std::vector<std::uint64_t> lastIds_;
    bool lastHadIds_ = false;
    std::uint32_t lastCategories_ = 0, lastMasks_ = 0;  // of all boxes' filters together

    // Scratch kept between passes so a pass does not allocate.
    std::vector<std::uint32_t> nextKeys_, indexOf_;
    std::vector<CellGrid::Item> items_;
};

}  // namespace engine
