#include "engine/GridBroadphase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Bit for bit: cheaper than four float compares, and a zero that changed sign only costs a rewrite.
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

std::uint32_t GridBroadphase::NewBody() {
    if (freeKeys_.empty()) {
        bodies_.emplace_back();
        return static_cast<std::uint32_t>(bodies_.size() - 1);
    }
    const std::uint32_t key = freeKeys_.back();
    freeKeys_.pop_back();
    return key;
}

void GridBroadphase::DropBody(std::uint32_t key) {
    Body& body = bodies_[key];
    if (body.binned) grid_.Remove(key);
    body = {};
    freeKeys_.push_back(key);
}

void GridBroadphase::MatchBodies(const std::vector<std::uint64_t>& ids, bool sameIds, std::size_t count) {
    if (!ids.empty() != lastHadIds_) {
        // Box i of a pass without ids is not the body of any id: every body starts afresh.
        for (std::uint32_t key : keys_) DropBody(key);
        keys_.clear();
        lastIds_.clear();
    }
    if (ids.empty() ? count == keys_.size() : sameIds) return;
    // Both lists rise (without ids, a box's index is its id): one walk pairs them.
    const auto idOf = [](const std::vector<std::uint64_t>& list, std::size_t i) {
        return list.empty() ? static_cast<std::uint64_t>(i) : list[i];
    };
    nextKeys_.clear();
    std::size_t p = 0;
    const std::size_t lastCount = keys_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t id = idOf(ids, i);
        while (p < lastCount && idOf(lastIds_, p) < id) DropBody(keys_[p++]);
        if (p < lastCount && idOf(lastIds_, p) == id) nextKeys_.push_back(keys_[p++]);
        else nextKeys_.push_back(NewBody());
    }
    while (p < lastCount) DropBody(keys_[p++]);
    keys_.swap(nextKeys_);
    keysInOrder_ = true;
    for (std::uint32_t i = 0; i < count; ++i) keysInOrder_ &= keys_[i] == i;
}

bool GridBroadphase::LatticeFits(const Aabb2& area) const {
    if (latticeCellSize_ != cellSize_) return false;
    const Lattice& lattice = grid_.GetLattice();
    if (!Inside(area, lattice.area)) return false;
    // A lattice much coarser or larger than the boxes now need (a far body gone) is made again.
    const Lattice fit = Lattice::Over(area, cellSize_, kMaxCellsPerAxis);
    return !(lattice.cell > 2 * fit.cell) && lattice.CellCount() <= 4 * fit.CellCount() + 16;
}

void GridBroadphase::Rebin(bool newLattice, const Aabb2& area) {
    Lattice lattice = grid_.GetLattice();
    if (newLattice) {
        // A margin round the boxes, so moving boxes stay on the lattice for a while.
        const float margin =
            std::max({cellSize_, (area.max.x - area.min.x) / 8, (area.max.y - area.min.y) / 8});
        lattice = Lattice::Over({area.min - Vec2{margin, margin}, area.max + Vec2{margin, margin}}, cellSize_,
                                kMaxCellsPerAxis);
        latticeCellSize_ = cellSize_;
    }
    items_.clear();
    for (std::uint32_t key = 0; key < bodies_.size(); ++key) {
        Body& body = bodies_[key];
        if (body.binned) items_.push_back({key, body.box, body.filter, lattice.Cells(body.box)});
    }
    grid_.Reset(lattice, items_, bodies_.size());
}

void GridBroadphase::FindPairs(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters,
                               const std::vector<std::uint64_t>& ids, Pairs& out) {
    if (!filters.empty() && filters.size() != boxes.size())
        throw std::invalid_argument("pair filters: " + std::to_string(filters.size()) + " for " +
                                    std::to_string(boxes.size()) + " boxes");
    if (!ids.empty() && ids.size() != boxes.size())
        throw std::invalid_argument("box ids: " + std::to_string(ids.size()) + " for " + std::to_string(boxes.size()) +
                                    " boxes");
    const bool sameIds = ids == lastIds_;
    if (!sameIds) CheckIds(ids);  // the last pass's were checked
    out.clear();
    const std::size_t n = boxes.size();
    const bool filtered = !filters.empty();

    // A box takes no part when no box's category meets its mask or its category no box's mask.
    std::uint32_t categories = 0xFFFFFFFFu, masks = 0xFFFFFFFFu;
    if (filtered) {
        categories = masks = 0;
        for (const PairFilter& f : filters) {
            categories |= f.category;
            masks |= f.mask;
        }
    }
    MatchBodies(ids, sameIds, n);

    // Each changed body is rewritten in its cells or moved to others. A box off the lattice, a full
    // cell or a lattice no longer fit for the boxes has the grid laid out again once every body is
    // up to date.
    const Lattice& lattice = grid_.GetLattice();
    bool newLattice = latticeCellSize_ != cellSize_;
    bool rebin = newLattice;
    Aabb2 area = kEmpty;  // what the boxes that take part cover
    // While the field's categories and masks stay, a binned body with its box and filter as they
    // were still takes part.
    const bool sameMeeting = categories == lastCategories_ && masks == lastMasks_;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Aabb2& b = boxes[i];
        const PairFilter f = filtered ? filters[i] : PairFilter{};
        const std::uint32_t key = keys_[i];
        Body& body = bodies_[key];
        const bool asBefore = body.binned && Same(b, body.box) && f == body.filter;
        if (asBefore && sameMeeting) {
            Include(area, b);
            continue;
        }
        const bool part = b.Finite() & ((f.category & masks) != 0) & ((f.mask & categories) != 0);
        if (part) Include(area, b);
        if (part ? asBefore : !body.binned) continue;
        if (!rebin) {
            if (!part) grid_.Remove(key);
            else if (!Inside(b, lattice.area)) rebin = newLattice = true;
            else rebin = !grid_.Place({key, b, f, lattice.Cells(b)}, body.binned);
        }
        body = {b, f, part};
    }
    if (!rebin && !LatticeFits(area)) rebin = newLattice = true;
    if (rebin) Rebin(newLattice, area);

    // The grid names boxes by their bodies' keys; a field that kept its bodies in order has the
    // keys of its indices.
    const std::size_t count = grid_.Pairs(filtered, out, 0);
    out.resize(count);
    if (!keysInOrder_) {
        indexOf_.resize(bodies_.size());
        for (std::uint32_t i = 0; i < n; ++i) indexOf_[keys_[i]] = i;
        for (auto& [a, b] : out) {
            a = indexOf_[a];
            b = indexOf_[b];
        }
    }
    for (auto& [a, b] : out) {  // without a branch: about half the pairs turn
        const std::uint32_t low = std::min(a, b), high = std::max(a, b);
        a = low;
        b = high;
    }

    lastHadIds_ = !ids.empty();
    lastCategories_ = categories;
    lastMasks_ = masks;
    if (!sameIds) lastIds_ = ids;
}

}  // namespace engine
