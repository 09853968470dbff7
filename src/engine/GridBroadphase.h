#pragma once
// Uniform grid over the boxes of one pass: finds every pair of overlapping boxes, each once, in
// time near-linear in the number of boxes. Between passes it keeps what does not change: boxes
// that stay where they are stay binned in a grid of their own and keep their pairs among
// themselves, so a pass bins and tests only the boxes that moved.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/CellGrid.h"
#include "engine/Shape2D.h"

namespace engine {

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
    void FindPairs(const std::vector<Aabb2>& boxes, Pairs& out) { FindPairs(boxes, {}, {}, out); }
    // As above, keeping only pairs whose filters accept each other; filters is empty (every pair
    // counts) or holds one filter per box (else std::invalid_argument).
    void FindPairs(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters, Pairs& out) {
        FindPairs(boxes, filters, {}, out);
    }
    // As above; ids is empty or names each box's body with a strictly increasing id (else
    // std::invalid_argument), so that a body that stays put keeps its place when others come and
    // go. Without ids, box i is taken for the last pass's box i. Either way a box is compared
    // with the last pass's by value, so the ids decide how much work is saved, never the pairs.
    void FindPairs(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters,
                   const std::vector<std::uint64_t>& ids, Pairs& out);

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    void CheckIds(const std::vector<std::uint64_t>& ids) const;
    // Which boxes take part, which are where they were last pass (stillNow_ holds, for each of the
    // last pass's boxes, its index now if it is still, else kNone) and which are loose: taking part
    // but not in the still grid.
    template <bool kFiltered, bool kSameOrder>
    void Match(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters,
               const std::vector<std::uint64_t>& ids);
    // Whether the still grid can stay: its boxes are all still, few still boxes are outside it and
    // the loose boxes fit its lattice.
    bool KeepStill(bool filtered) const;
    void BuildStill(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters);
    void SortInto(std::size_t count, std::size_t boxCount, Pairs& out);

    float cellSize_ = kDefaultCellSize;

    // The last pass.
    std::vector<Aabb2> lastBoxes_;
    std::vector<PairFilter> lastFilters_;
    std::vector<std::uint64_t> lastIds_;
    bool lastHadIds_ = false;
    Pairs lastPairs_;

    // Boxes still since the still grid was built, binned on a lattice that the moving boxes share.
    Lattice lattice_;
    float latticeCellSize_ = 0;  // the cell size setting it was made with; 0 before the first
    bool stillFiltered_ = false;
    Aabb2 stillArea_{};  // what the still boxes cover
    CellGrid still_;
    CellGrid moving_;

    // Scratch kept between passes so a pass does not allocate.
    struct MatchResult {
        std::size_t members = 0;     // still boxes of the still grid
        std::size_t looseStill = 0;  // still boxes outside it
        Aabb2 looseArea;
    } match_;
    std::vector<std::uint8_t> inStill_;  // by the last pass's index, then by this pass's
    std::vector<std::uint8_t> takesPart_, isStill_;
    std::vector<std::uint32_t> stillNow_, loose_, members_;
    std::vector<CellRange> ranges_;
    Pairs found_;
    std::vector<std::uint32_t> firstOf_;
};

}  // namespace engine
