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

void GridBroadphase::FindPairs(const std::vector<Aabb2>& boxes,
                               std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) {
    out.clear();
    valid_.clear();
    Aabb2 all{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const Aabb2& b = boxes[i];
        if (!b.Finite()) continue;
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
    auto cellOf = [&](float v, float origin, int n) {
        if (single) return 0;
        const float c = (v - origin) / cell;
        return c <= 0 ? 0 : std::min(n - 1, static_cast<int>(c));
    };

    ranges_.resize(boxes.size());
    cellStart_.assign(static_cast<std::size_t>(nx) * ny + 1, 0);
    for (std::uint32_t i : valid_) {
        const Aabb2& b = boxes[i];
        CellRange r{cellOf(b.min.x, all.min.x, nx), cellOf(b.min.y, all.min.y, ny),
                    cellOf(b.max.x, all.min.x, nx), cellOf(b.max.y, all.min.y, ny)};
        ranges_[i] = r;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) cellStart_[static_cast<std::size_t>(y) * nx + x + 1]++;
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    entries_.resize(cellStart_.back());
    // Filling in index order keeps every cell's list sorted by index.
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t i : valid_) {
        const CellRange& r = ranges_[i];
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) entries_[fill_[static_cast<std::size_t>(y) * nx + x]++] = i;
    }

    keys_.clear();
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
            const std::size_t c = static_cast<std::size_t>(y) * nx + x;
            const std::uint32_t begin = cellStart_[c], end = cellStart_[c + 1];
            for (std::uint32_t a = begin; a + 1 < end; ++a) {
                const std::uint32_t i = entries_[a];
                const CellRange& ri = ranges_[i];
                for (std::uint32_t b = a + 1; b < end; ++b) {
                    const std::uint32_t j = entries_[b];
                    const CellRange& rj = ranges_[j];
                    // A pair sharing several cells is taken only in the first cell they share.
                    if (std::max(ri.x0, rj.x0) != x || std::max(ri.y0, rj.y0) != y) continue;
                    if (!boxes[i].Overlaps(boxes[j])) continue;
                    keys_.push_back(static_cast<std::uint64_t>(i) << 32 | j);
                }
            }
        }
    }
    std::sort(keys_.begin(), keys_.end());
    out.reserve(keys_.size());
    for (std::uint64_t k : keys_) out.emplace_back(static_cast<std::uint32_t>(k >> 32), static_cast<std::uint32_t>(k));
}

}  // namespace engine
