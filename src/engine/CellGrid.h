#pragma once
// Boxes binned into the cells of a fixed lattice, laid out flat (cell starts and entries in two
// arrays) so that a pass reads them front to back. GridBroadphase keeps one for the boxes that
// stay put and builds one every pass for the boxes that move.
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
    bool operator==(const PairFilter&) const = default;
};

// The cells a box covers, first and last column and row.
struct CellRange {
    int x0, y0, x1, y1;
};

struct Lattice {
    Aabb2 area;           // what the cells cover; a box reaching outside is clamped to the border cells
    float cell = 1.0f;    // side of a cell
    float perCell = 1.0f; // its inverse, or 0 when everything falls in one cell
    int nx = 1, ny = 1;

    // Cells of side at least minCell over area, at most maxPerAxis a side (the cells grow instead).
    static Lattice Over(const Aabb2& area, float minCell, int maxPerAxis);
    // Inline and branch-free: every moving box asks once per pass.
    CellRange Cells(const Aabb2& box) const {
        return {CellOf(box.min.x, area.min.x, nx), CellOf(box.min.y, area.min.y, ny), CellOf(box.max.x, area.min.x, nx),
                CellOf(box.max.y, area.min.y, ny)};
    }
    std::size_t CellCount() const { return static_cast<std::size_t>(nx) * ny; }

private:
    int CellOf(float v, float origin, int n) const {
        float c = (v - origin) * perCell;
        c = c > 0 ? c : 0;  // also NaN, from inf * 0 in a single cell
        const float last = static_cast<float>(n - 1);
        return static_cast<int>(c < last ? c : last);
    }
};

class CellGrid {
public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;

    // Bins boxes[i] for every i in members (ascending), over the cells ranges[i]; filters is empty
    // (every pair counts) or holds one filter per box.
    void Build(const Lattice& lattice, const std::vector<std::uint32_t>& members, const std::vector<CellRange>& ranges,
               const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters);

    // Overlapping pairs (i, j), i < j, among the binned boxes, each once, written to out from
    // count (out grows as needed); returns the new count.
    std::size_t PairsWithin(std::vector<Pair>& out, std::size_t count) const;
    // Overlapping pairs of a box binned here with a box binned in other, on the same lattice, as
    // (smaller, larger) index.
    std::size_t PairsAcross(const CellGrid& other, std::vector<Pair>& out, std::size_t count) const;
    // Renumbers the binned boxes: box i becomes newIndex[i]; the order must be kept.
    void Renumber(const std::vector<std::uint32_t>& newIndex);

    const std::vector<std::uint32_t>& Members() const { return members_; }

private:
    // One box in one cell, with what the pair test needs.
    struct Entry {
        Aabb2 box;
        std::uint32_t index;
        // Whether the box's first column (bit 0) and first row (bit 1) are this cell's: a pair
        // sharing several cells is taken in the first they share, the one where both bits are
        // set between the two boxes.
        std::uint32_t startsHere;
        PairFilter filter;
    };

    // Whether two entries of one cell make a pair that is taken in this cell.
    template <bool kFiltered>
    static bool Meets(const Entry& a, const Entry& b);
    template <bool kFiltered>
    std::size_t Within(std::vector<Pair>& out, std::size_t count) const;
    template <bool kFiltered>
    std::size_t Across(const CellGrid& other, std::vector<Pair>& out, std::size_t count) const;

    Lattice lattice_;
    bool filtered_ = false;
    std::vector<std::uint32_t> members_;
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> categories_;  // per cell, the categories of its boxes
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> fill_;  // scratch of Build
};

}  // namespace engine
