#include "engine/GridBroadphase.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

void GridBroadphase::SetCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size))
        throw std::invalid_argument("grid cell size must be positive and finite, got " + std::to_string(size));
    cellSize_ = size;
}

template <bool kFiltered>
std::size_t GridBroadphase::TestCells(int nx, int ny) {
    std::size_t count = 0;
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
            const std::size_t c = static_cast<std::size_t>(y) * nx + x;
            const Entry* begin = entries_.data() + cellStart_[c];
            const Entry* end = entries_.data() + cellStart_[c + 1];
            const std::size_t k = static_cast<std::size_t>(end - begin);
            if (k < 2) continue;
            // Room for every pair of the cell, so the loop below writes without checks.
            const std::size_t room = count + k * (k - 1) / 2;
            if (found_.size() < room) found_.resize(std::max(room, found_.size() * 2));
            const std::uint32_t here = cellCategories_[c];
            for (const Entry* a = begin; a < end; ++a) {
                // A crowd that cannot pair among itself (units on a road) is passed over whole.
                if (kFiltered && !(a->filter.mask & here)) continue;
                const Entry e = *a;  // a copy: the stores below could otherwise alias it
                for (const Entry* b = a + 1; b < end; ++b) {
                    // Written without branches: which pairs pass is unpredictable from one pass to
                    // the next.
                    const bool take = ((e.startsHere | b->startsHere) == 3u) &
                                      (e.box.min.x <= b->box.max.x) & (b->box.min.x <= e.box.max.x) &
                                      (e.box.min.y <= b->box.max.y) & (b->box.min.y <= e.box.max.y) &
                                      (!kFiltered || (((e.filter.category & b->filter.mask) != 0) &
                                                      ((b->filter.category & e.filter.mask) != 0)));
                    found_[count] = {e.index, b->index};
                    count += take;
                }
            }
        }
    }

    return count;
}

void GridBroadphase::FindPairs(const std::vector<Aabb2>& boxes, const std::vector<PairFilter>& filters, Pairs& out) {
    out.clear();
    const bool filtered = !filters.empty();
    if (filtered && filters.size() != boxes.size())
        throw std::invalid_argument("pair filters: " + std::to_string(filters.size()) + " for " +
                                    std::to_string(boxes.size()) + " boxes");
    // A box needs no cell when no other box's category meets its mask or its category no mask.
    std::uint32_t categories = 0xFFFFFFFFu, masks = 0xFFFFFFFFu;
    if (filtered) {
        categories = masks = 0;
        for (const PairFilter& f : filters) {
            categories |= f.category;
            masks |= f.mask;
        }
    }
    valid_.clear();
    Aabb2 all{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const Aabb2& b = boxes[i];
        if (!b.Finite() || (filtered && (!(filters[i].category & masks) || !(filters[i].mask & categories)))) continue;
        valid_.push_back(i);
        all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y)};
        all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y)};
    }
    if (valid_.size() < 2) return;

    // The grid covers this pass's boxes only; a stray far-away body widens the cells instead of
    // growing the grid.
    const float ex = all.max.x - all.min.x, ey = all.max.y - all.min.y;
    const float cell = std::max({cellSize_, ex / kMaxCellsPerAxis, ey / kMaxCellsPerAxis});
    const bool single = !std::isfinite(ex) || !std::isfinite(ey) || !std::isfinite(cell);
    const int nx = single ? 1 : std::min(kMaxCellsPerAxis, static_cast<int>(ex / cell) + 1);
    const int ny = single ? 1 : std::min(kMaxCellsPerAxis, static_cast<int>(ey / cell) + 1);
    const float perCell = single ? 0.0f : 1.0f / cell;
    auto cellOf = [&](float v, float origin, int n) {
        const float c = (v - origin) * perCell;
        return c > 0 ? std::min(n - 1, static_cast<int>(c)) : 0;  // also NaN from inf * 0 in a single cell
    };

    ranges_.resize(boxes.size());
    cellStart_.assign(static_cast<std::size_t>(nx) * ny + 1, 0);
    for (std::uint32_t i : valid_) {
        const Aabb2& b = boxes[i];
        const CellRange r{cellOf(b.min.x, all.min.x, nx), cellOf(b.min.y, all.min.y, ny),
                          cellOf(b.max.x, all.min.x, nx), cellOf(b.max.y, all.min.y, ny)};
        ranges_[i] = r;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) cellStart_[static_cast<std::size_t>(y) * nx + x + 1]++;
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    entries_.resize(cellStart_.back());
    // Filling in index order keeps every cell's list sorted by index.
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    cellCategories_.assign(cellStart_.size() - 1, filtered ? 0 : 0xFFFFFFFFu);
    for (std::uint32_t i : valid_) {
        const CellRange& r = ranges_[i];
        Entry e{boxes[i], i, 0, filtered ? filters[i] : PairFilter{}};
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const std::size_t c = static_cast<std::size_t>(y) * nx + x;
                e.startsHere = (x == r.x0 ? 1u : 0u) | (y == r.y0 ? 2u : 0u);
                entries_[fill_[c]++] = e;
                cellCategories_[c] |= e.filter.category;
            }
    }

    const std::size_t count = filtered ? TestCells<true>(nx, ny) : TestCells<false>(nx, ny);

    // Into (i, j) order by a counting pass on i; the few j of one i are then sorted in place.
    firstOf_.assign(boxes.size() + 1, 0);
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

}  // namespace engine
