#pragma once
// Uniform grid over the boxes of one pass: finds every pair of overlapping boxes, each once, in
// time near-linear in the number of boxes.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Shape2D.h"

namespace engine {

// Which boxes may pair: a and b pair only when a's category meets b's mask and b's meets a's.
struct PairFilter {
    std::uint32_t category = 0xFFFFFFFFu;
    std::uint32_t mask = 0xFFFFFFFFu;
    bool Accepts(const PairFilter& other) const { return (category & other.mask) && (other.category & mask); }
};

class GridBroadphase {
public:
    using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

    // World units; the battle canvas is 7.2 x 12.8, so a unit cell holds a few small bodies.
    static constexpr float kDefaultCellSize = 1.0f;
    // Cells grow when the boxes spread wider than this many cells per axis.
    static constexpr int kMaxCellsPerAxis = 64;

    float CellSize() const { return cellSize_; }
    void SetCellSize(float size);  // throws std::invalid_argument unless positive and finite

    // Pairs (i, j), i < j, of indices into boxes whose boxes overlap, sorted; boxes that are not
    // finite take no part.
    void FindPairs(const std::vector<Aabb2>& boxes, Pairs& out) { FindPairs(boxes, {}, out); }
    // As above, keeping only pairs whose filters accept each other; filters is empty (every pair
    // counts) or holds one filter per box (else std::invalid_argument).
    void FindPairs(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters, Pairs& out);

private:
    struct CellRange {
        int x0, y0, x1, y1;
    };
    // One box in one cell, with what the pair test needs, so a cell is read front to back.
    struct Entry {
        Aabb2 box;
        std::uint32_t index;
        // Whether the box's first column (bit 0) and first row (bit 1) are this cell's: a pair
        // sharing several cells is taken in the first they share, the one where both bits are
        // set between the two boxes.
        std::uint32_t startsHere;
        PairFilter filter;
    };

    // Tests the pairs of every cell into found_; returns how many overlap.
    template <bool kFiltered>
    std::size_t TestCells(int nx, int ny);

    float cellSize_ = kDefaultCellSize;
    // Scratch kept between passes so a pass does not allocate.
    std::vector<std::uint32_t> valid_;
    std::vector<CellRange> ranges_;
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> fill_;
    std::vector<std::uint32_t> cellCategories_;  // per cell, the categories of its boxes
    std::vector<Entry> entries_;
    Pairs found_;
    std::vector<std::uint32_t> firstOf_;
};

}  // namespace engine
