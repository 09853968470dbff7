#include "engine/GridBroadphase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Bit for bit: cheaper than four float compares, and a zero that changed sign only costs a test.
bool Same(const Aabb2& a, const Aabb2& b) { return std::memcmp(&a, &b, sizeof(Aabb2)) == 0; }

void Include(Aabb2& area, const Aabb2& b) {
    area.min = {std::min(area.min.x, b.min.x), std::min(area.min.y, b.min.y)};
    area.max = {std::max(area.max.x, b.max.x), std::max(area.max.y, b.max.y)};
}

constexpr Aabb2 kEmpty{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};

bool Inside(const Aabb2& inner, const Aabb2& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

}  // namespace

void GridBroadphase::SetCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size))
        throw std::invalid_argument("grid cell size must be positive and finite, got " + std::to_string(size));
    cellSize_ = size;
}

void GridBroadphase::CheckIds(const std::vector<std::uint64_t>& ids) const {
    for (std::size_t i = 1; i < ids.size(); ++i)
        if (ids[i] <= ids[i - 1])
            throw std::invalid_argument("box ids must increase: box " + std::to_string(i) + " has id " +
                                        std::to_string(ids[i]) + " after " + std::to_string(ids[i - 1]));
}

template <bool kFiltered, bool kSameOrder>
void GridBroadphase::Match(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters,
                           const std::vector<std::uint64_t>& ids) {
    // A box takes no part when no box's category meets its mask or its category no box's mask.
    std::uint32_t categories = 0xFFFFFFFFu, masks = 0xFFFFFFFFu;
    if (kFiltered) {
        categories = masks = 0;
        for (const PairFilter& f : filters) {
            categories |= f.category;
            masks |= f.mask;
        }
    }
    const std::size_t n = boxes.size(), lastCount = lastBoxes_.size();
    const bool comparable = !ids.empty() == lastHadIds_;
    takesPart_.resize(n);
    isStill_.resize(n);
    stillNow_.assign(lastCount, kNone);
    loose_.clear();
    match_ = {};
    match_.looseArea = kEmpty;
    std::size_t p = 0;  // the last pass's first box whose id is not below this one's
    for (std::uint32_t i = 0; i < n; ++i) {
        const Aabb2& b = boxes[i];
        const PairFilter f = kFiltered ? filters[i] : PairFilter{};
        const bool part = b.Finite() & ((f.category & masks) != 0) & ((f.mask & categories) != 0);
        bool still;
        if (kSameOrder) {
            p = i;
            still = part & comparable & (p < lastCount) && Same(b, lastBoxes_[p]) & (f == lastFilters_[p]);
        } else {
            while (p < lastCount && lastIds_[p] < ids[i]) ++p;
            still = part && comparable && p < lastCount && lastIds_[p] == ids[i] && Same(b, lastBoxes_[p]) &&
                    f == lastFilters_[p];
        }
        takesPart_[i] = part;
        isStill_[i] = still;
        if (still) stillNow_[p] = i;
        const bool member = still && inStill_[p];
        match_.members += member;
        if (part && !member) {
            loose_.push_back(i);
            match_.looseStill += still;
            Include(match_.looseArea, b);
        }
    }
}

bool GridBroadphase::KeepStill(bool filtered) const {
    if (latticeCellSize_ != cellSize_ || stillFiltered_ != filtered) return false;
    if (match_.members != still_.Members().size()) return false;  // one of them moved or left
    // Boxes that came to rest join the still grid once they are a good share of it.
    if (match_.looseStill > std::max<std::size_t>(8, still_.Members().size() / 4)) return false;
    if (!Inside(match_.looseArea, lattice_.area)) return false;
    // A lattice much coarser or larger than the boxes now need (a far body gone) is made again.
    Aabb2 all = stillArea_;
    Include(all, match_.looseArea);
    const Lattice fit = Lattice::Over(all, cellSize_, kMaxCellsPerAxis);
    return !(lattice_.cell > 2 * fit.cell) && lattice_.CellCount() <= 4 * fit.CellCount() + 16;
}

void GridBroadphase::BuildStill(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters) {
    const std::size_t n = boxes.size();
    members_.clear();
    loose_.clear();
    Aabb2 all = kEmpty;
    stillArea_ = kEmpty;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!takesPart_[i]) continue;
        Include(all, boxes[i]);
        if (isStill_[i]) {
            members_.push_back(i);
            Include(stillArea_, boxes[i]);
        } else {
            loose_.push_back(i);
        }
    }
    // A margin round the boxes, so moving boxes stay on the lattice for a while.
    const float margin = std::max({cellSize_, (all.max.x - all.min.x) / 8, (all.max.y - all.min.y) / 8});
    lattice_ = Lattice::Over({all.min - Vec2{margin, margin}, all.max + Vec2{margin, margin}}, cellSize_,
                             kMaxCellsPerAxis);
    latticeCellSize_ = cellSize_;
    stillFiltered_ = !filters.empty();
    ranges_.resize(n);
    for (std::uint32_t i : members_) ranges_[i] = lattice_.Cells(boxes[i]);
    still_.Build(lattice_, members_, ranges_, boxes, filters);
}

void GridBroadphase::SortInto(std::size_t count, std::size_t boxCount, Pairs& out) {
    // Into (i, j) order by a counting pass on i; the few j of one i are then sorted in place.
    firstOf_.assign(boxCount + 1, 0);
    for (std::size_t k = 0; k < count; ++k) firstOf_[found_[k].first + 1]++;
    for (std::size_t i = 1; i < firstOf_.size(); ++i) firstOf_[i] += firstOf_[i - 1];
    out.resize(count);
    for (std::size_t k = 0; k < count; ++k) out[firstOf_[found_[k].first]++] = found_[k];
    for (auto it = out.begin(); it != out.end();) {
        auto groupEnd = it + 1;
        while (groupEnd != out.end() && groupEnd->first == it->first) ++groupEnd;
        if (groupEnd - it > 1) std::sort(it, groupEnd);
        it = groupEnd;
    }
}

void GridBroadphase::FindPairs(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters,
                               const std::vector<std::uint64_t>& ids, Pairs& out) {
    if (!filters.empty() && filters.size() != boxes.size())
        throw std::invalid_argument("pair filters: " + std::to_string(filters.size()) + " for " +
                                    std::to_string(boxes.size()) + " boxes");
    if (!ids.empty() && ids.size() != boxes.size())
        throw std::invalid_argument("box ids: " + std::to_string(ids.size()) + " for " + std::to_string(boxes.size()) +
                                    " boxes");
    if (ids != lastIds_) CheckIds(ids);  // the last pass's were checked
    out.clear();
    const bool filtered = !filters.empty();
    const bool sameOrder = ids.empty() || ids == lastIds_;  // box i is then the last pass's box i
    if (filtered) sameOrder ? Match<true, true>(boxes, filters, ids) : Match<true, false>(boxes, filters, ids);
    else sameOrder ? Match<false, true>(boxes, filters, ids) : Match<false, false>(boxes, filters, ids);

    // Two still boxes pair now exactly when they did last pass. When the still grid is kept, the
    // pairs kept are those of its boxes (the other still boxes are loose and tested afresh); when
    // it is built again, every still box joins it.
    const bool keep = KeepStill(filtered);
    std::size_t count = 0;
    if (found_.size() < lastPairs_.size()) found_.resize(lastPairs_.size());
    for (const auto& [a, b] : lastPairs_) {
        const std::uint32_t i = stillNow_[a], j = stillNow_[b];
        found_[count] = {i, j};
        count += (i != kNone) & (j != kNone) && (!keep || (inStill_[a] & inStill_[b]));
    }
    if (!keep) BuildStill(boxes, filters);
    else if (!sameOrder) still_.Renumber(stillNow_);
    if (keep && sameOrder) {
        inStill_.resize(boxes.size(), 0);
    } else {
        inStill_.assign(boxes.size(), 0);
        for (std::uint32_t m : still_.Members()) inStill_[m] = 1;
    }
    ranges_.resize(boxes.size());
    for (std::uint32_t i : loose_) ranges_[i] = lattice_.Cells(boxes[i]);

    moving_.Build(lattice_, loose_, ranges_, boxes, filters);
    count = moving_.PairsWithin(found_, count);
    count = moving_.PairsAcross(still_, found_, count);
    SortInto(count, boxes.size(), out);

    lastBoxes_ = boxes;
    if (filtered) lastFilters_ = filters;
    else lastFilters_.assign(boxes.size(), PairFilter{});
    lastHadIds_ = !ids.empty();
    lastIds_ = ids;
    lastPairs_ = out;
}

}  // namespace engine
