#pragma once
// Boxes binned into the cells of a fixed lattice and kept there between passes: a box that moves
// within its cells is rewritten in place, one that changes cells leaves and joins them. Each
// cell's boxes lie side by side in groups of four, with room to grow, so that a cell's pair tests
// read four boxes at a time and rewriting a box touches one cache line.
#include <array>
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
    bool operator==(const CellRange&) const = default;
};

struct Lattice {
    Aabb2 area;           // what the cells cover; a box reaching outside is clamped to the border cells
    float cell = 1.0f;    // side of a cell
    float perCell = 1.0f; // its inverse, or 0 when everything falls in one cell
    int nx = 1, ny = 1;

    // Cells of side at least minCell over area, at most maxPerAxis a side (the cells grow instead).
    static Lattice Over(const Aabb2& area, float minCell, int maxPerAxis);
    // Inline and branch-free, the four bounds at once: every moving box asks once per pass.
    CellRange Cells(const Aabb2& box) const {
        using F4 = float __attribute__((vector_size(16)));
        using I4 = std::int32_t __attribute__((vector_size(16)));
        const F4 v = {box.min.x, box.min.y, box.max.x, box.max.y};
        const F4 origin = {area.min.x, area.min.y, area.min.x, area.min.y};
        const F4 last = {static_cast<float>(nx - 1), static_cast<float>(ny - 1), static_cast<float>(nx - 1),
                         static_cast<float>(ny - 1)};
        F4 c = (v - origin) * perCell;
        c = c > 0 ? c : F4{};  // also NaN, from inf * 0 in a single cell
        c = c < last ? c : last;
        const I4 cell = __builtin_convertvector(c, I4);
        return {cell[0], cell[1], cell[2], cell[3]};
    }
    std::size_t CellCount() const { return static_cast<std::size_t>(nx) * ny; }
};

class CellGrid {
public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;

    // One box to bin, named by a key of the caller's that stays with it from pass to pass.
    struct Item {
        std::uint32_t key;
        Aabb2 box;
        PairFilter filter;
        CellRange range;  // its cells on the lattice
    };

    // Lays the cells out afresh over lattice, holding items (keys below keyCount), with room in
    // every cell for more.
    void Reset(const Lattice& lattice, const std::vector<Item>& items, std::size_t keyCount);
    // Bins the box of a key not binned yet, or moves a binned one: rewritten in place while it
    // covers the same cells, else taken out of its cells and put into its new ones. False when a
    // cell has no room left; the grid is then only fit to be Reset.
    bool Place(const Item& item, bool binned);
    // Takes a binned box out of its cells.
    void Remove(std::uint32_t key);

    // Overlapping pairs of binned boxes, as keys in either order, each pair once, written to out
    // from count (out grows as needed); returns the new count. Filters count when filtered.
    std::size_t Pairs(bool filtered, std::vector<Pair>& out, std::size_t count) const;

    const Lattice& GetLattice() const { return lattice_; }

private:
    static constexpr int kKnownSlots = 4;

    // Where the box of this key sits in cell, the k-th of its cells.
    std::uint32_t SlotOf(std::uint32_t key, int k, std::size_t cell) const;
    bool Insert(const Item& item);
    void WriteBox(std::uint32_t slot, const Aabb2& box);
    void WriteFilter(std::uint32_t slot, const PairFilter& filter);
    void Copy(std::uint32_t from, std::uint32_t to);
    template <bool kFiltered>
    std::size_t PairsIn(std::vector<Pair>& out, std::size_t count) const;

    Lattice lattice_;
    std::vector<std::uint32_t> cellStart_;  // a cell's first slot; its room runs to the next cell's
    std::vector<std::uint32_t> cellCount_;
    // Four slots, field by field. Empty slots hold a box that meets nothing. startsHere holds
    // whether the box's first column (bit 0) and first row (bit 1) are this cell's: a pair sharing
    // several cells is taken in the first they share, the one where both bits are set between the
    // two boxes.
    struct alignas(64) Boxes4 {
        float minX[4], minY[4], maxX[4], maxY[4];
    };
    struct alignas(64) Tags4 {
        std::uint32_t key[4], startsHere[4], category[4], mask[4];
    };

    std::vector<Boxes4> boxes_;  // cells start at a multiple of four slots
    std::vector<Tags4> tags_;
    std::uint32_t sink_ = 0;     // a slot of no cell, written in place of the cells a box lacks
    // By key: the cells of its box, and its slots in the first of them (row by row).
    std::vector<CellRange> rangeOf_;
    std::vector<std::array<std::uint32_t, kKnownSlots>> slotsOf_;
};

}  // namespace engine
