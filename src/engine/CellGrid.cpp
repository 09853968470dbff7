#include "engine/CellGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Room for size pairs, so the pair loops write without checks; the growing is kept out of line so
// that the check stays two instructions in the loops.
[[gnu::noinline]] void Grow(std::vector<CellGrid::Pair>& out, std::size_t size) {
    out.resize(std::max(size, out.size() * 2));
}

inline void Room(std::vector<CellGrid::Pair>& out, std::size_t size) {
    if (out.size() < size) Grow(out, size);
}

}  // namespace

Lattice Lattice::Over(const Aabb2& area, float minCell, int maxPerAxis) {
    Lattice l;
    l.area = area;
    const float ex = area.max.x - area.min.x, ey = area.max.y - area.min.y;
    const float cell = std::max({minCell, ex / maxPerAxis, ey / maxPerAxis});
    if (!std::isfinite(ex) || !std::isfinite(ey) || !std::isfinite(cell)) {
        l.cell = INFINITY;
        l.perCell = 0;
        return l;
    }
    l.cell = cell;
    l.perCell = 1.0f / cell;
    l.nx = std::min(maxPerAxis, static_cast<int>(ex / cell) + 1);
    l.ny = std::min(maxPerAxis, static_cast<int>(ey / cell) + 1);
    return l;
}

void CellGrid::Build(const Lattice& lattice, const std::vector<std::uint32_t>& members,
                     const std::vector<CellRange>& ranges, const std::vector<Aabb2>& boxes,
                     const std::vector<PairFilter>& filters) {
    lattice_ = lattice;
    filtered_ = !filters.empty();
    members_ = members;
    const int nx = lattice.nx;
    cellStart_.assign(lattice.CellCount() + 1, 0);
    for (std::uint32_t i : members) {
        const CellRange& r = ranges[i];
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) cellStart_[static_cast<std::size_t>(y) * nx + x + 1]++;
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    entries_.resize(cellStart_.back());
    // Filling in index order keeps every cell's list sorted by index.
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    categories_.assign(lattice.CellCount(), filtered_ ? 0 : 0xFFFFFFFFu);
    for (std::uint32_t i : members) {
        const CellRange& r = ranges[i];
        Entry e{boxes[i], i, 0, filtered_ ? filters[i] : PairFilter{}};
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const std::size_t c = static_cast<std::size_t>(y) * nx + x;
                e.startsHere = (x == r.x0 ? 1u : 0u) | (y == r.y0 ? 2u : 0u);
                entries_[fill_[c]++] = e;
                categories_[c] |= e.filter.category;
            }
    }
}

void CellGrid::Renumber(const std::vector<std::uint32_t>& newIndex) {
    for (std::uint32_t& m : members_) m = newIndex[m];
    for (Entry& e : entries_) e.index = newIndex[e.index];
}

std::size_t CellGrid::PairsWithin(std::vector<Pair>& out, std::size_t count) const {
    return filtered_ ? Within<true>(out, count) : Within<false>(out, count);
}

std::size_t CellGrid::PairsAcross(const CellGrid& other, std::vector<Pair>& out, std::size_t count) const {
    if (entries_.empty() || other.entries_.empty()) return count;
    return filtered_ ? Across<true>(other, out, count) : Across<false>(other, out, count);
}

// Written without branches: which pairs pass is unpredictable from one pass to the next.
template <bool kFiltered>
bool CellGrid::Meets(const Entry& a, const Entry& b) {
    return ((a.startsHere | b.startsHere) == 3u) & (a.box.min.x <= b.box.max.x) & (b.box.min.x <= a.box.max.x) &
           (a.box.min.y <= b.box.max.y) & (b.box.min.y <= a.box.max.y) &
           (!kFiltered ||
            (((a.filter.category & b.filter.mask) != 0) & ((b.filter.category & a.filter.mask) != 0)));
}

template <bool kFiltered>
std::size_t CellGrid::Within(std::vector<Pair>& out, std::size_t count) const {
    const std::size_t cells = lattice_.CellCount();
    for (std::size_t c = 0; c < cells; ++c) {
        const Entry* begin = entries_.data() + cellStart_[c];
        const Entry* end = entries_.data() + cellStart_[c + 1];
        const std::size_t k = static_cast<std::size_t>(end - begin);
        if (k < 2) continue;
        Room(out, count + k * (k - 1) / 2);
        Pair* found = out.data();
        const std::uint32_t here = categories_[c];
        for (const Entry* a = begin; a < end; ++a) {
            // A crowd that cannot pair among itself (units on a road) is passed over whole.
            if (kFiltered && !(a->filter.mask & here)) continue;
            const Entry e = *a;  // a copy: the stores below could otherwise alias it
            for (const Entry* b = a + 1; b < end; ++b) {
                const bool take = Meets<kFiltered>(e, *b);
                found[count] = {e.index, b->index};
                count += take;
            }
        }
    }
    return count;
}

// Cell by cell, so both grids are read front to back.
template <bool kFiltered>
std::size_t CellGrid::Across(const CellGrid& other, std::vector<Pair>& out, std::size_t count) const {
    const std::size_t cells = lattice_.CellCount();
    const std::size_t start = count;
    for (std::size_t c = 0; c < cells; ++c) {
        const Entry* begin = entries_.data() + cellStart_[c];
        const Entry* end = entries_.data() + cellStart_[c + 1];
        const Entry* otherBegin = other.entries_.data() + other.cellStart_[c];
        const Entry* otherEnd = other.entries_.data() + other.cellStart_[c + 1];
        if (begin == end || otherBegin == otherEnd) continue;
        Room(out, count + static_cast<std::size_t>(end - begin) * static_cast<std::size_t>(otherEnd - otherBegin));
        Pair* found = out.data();
        const std::uint32_t there = other.categories_[c];
        for (const Entry* a = begin; a < end; ++a) {
            if (kFiltered && !(a->filter.mask & there)) continue;
            const Entry e = *a;  // a copy: the stores below could otherwise alias it
            for (const Entry* b = otherBegin; b < otherEnd; ++b) {
                const bool take = Meets<kFiltered>(e, *b);
                found[count] = {e.index, b->index};
                count += take;
            }
        }
    }
    for (std::size_t k = start; k < count; ++k)
        if (out[k].first > out[k].second) std::swap(out[k].first, out[k].second);
    return count;
}

}  // namespace engine
