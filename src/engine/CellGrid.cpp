#include "engine/CellGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Four lanes; the compiler maps them to the processor's vector registers, or to plain code.
using F4 = float __attribute__((vector_size(16)));
using U4 = std::uint32_t __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

template <class V, class T>
V Load(const T* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

constexpr Aabb2 kNowhere{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};

// Room for a cell's boxes and then some, in whole groups of four.
std::uint32_t RoomFor(std::uint32_t count) { return (count + count / 2 + 4 + 3) & ~3u; }

// One bit per lane that is set.
unsigned LaneBits(I4 lanes) {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(lanes)));
#else
    return (lanes[0] & 1u) | (lanes[1] & 2u) | (lanes[2] & 4u) | (lanes[3] & 8u);
#endif
}

// Room for size pairs, so the pair loops write without checks; the growing is kept out of line so
// that the check stays two instructions in the loops.
[[gnu::noinline]] void Grow(std::vector<CellGrid::Pair>& out, std::size_t size) {
    out.resize(std::max(size, out.size() * 2));
}

inline void Room(std::vector<CellGrid::Pair>& out, std::size_t size) {
    if (out.size() < size) Grow(out, size);
}

std::uint32_t StartsHere(const CellRange& r, int x, int y) { return (x == r.x0 ? 1u : 0u) | (y == r.y0 ? 2u : 0u); }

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

void CellGrid::Reset(const Lattice& lattice, const std::vector<Item>& items, std::size_t keyCount) {
    lattice_ = lattice;
    const std::size_t cells = lattice.CellCount();
    const int nx = lattice.nx;
    cellCount_.assign(cells, 0);
    for (const Item& item : items) {
        const CellRange& r = item.range;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) cellCount_[static_cast<std::size_t>(y) * nx + x]++;
    }
    cellStart_.resize(cells + 1);
    cellStart_[0] = 0;
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] = cellStart_[c] + RoomFor(cellCount_[c]);
    sink_ = cellStart_.back();
    const std::size_t groups = cellStart_.back() / 4 + 1;  // and the sink
    Boxes4 empty;
    for (int l = 0; l < 4; ++l) {
        empty.minX[l] = kNowhere.min.x;
        empty.minY[l] = kNowhere.min.y;
        empty.maxX[l] = kNowhere.max.x;
        empty.maxY[l] = kNowhere.max.y;
    }
    boxes_.assign(groups, empty);
    tags_.assign(groups, Tags4{});
    rangeOf_.resize(keyCount);
    slotsOf_.resize(keyCount);
    std::fill(cellCount_.begin(), cellCount_.end(), 0);
    for (const Item& item : items) Insert(item);  // every cell has room for what was counted
}

void CellGrid::WriteBox(std::uint32_t slot, const Aabb2& box) {
    Boxes4& b = boxes_[slot / 4];
    const std::uint32_t l = slot % 4;
    b.minX[l] = box.min.x;
    b.minY[l] = box.min.y;
    b.maxX[l] = box.max.x;
    b.maxY[l] = box.max.y;
}

void CellGrid::WriteFilter(std::uint32_t slot, const PairFilter& filter) {
    Tags4& t = tags_[slot / 4];
    t.category[slot % 4] = filter.category;
    t.mask[slot % 4] = filter.mask;
}

void CellGrid::Copy(std::uint32_t from, std::uint32_t to) {
    const Boxes4& fb = boxes_[from / 4];
    const Tags4& ft = tags_[from / 4];
    Boxes4& tb = boxes_[to / 4];
    Tags4& tt = tags_[to / 4];
    const std::uint32_t f = from % 4, t = to % 4;
    tb.minX[t] = fb.minX[f];
    tb.minY[t] = fb.minY[f];
    tb.maxX[t] = fb.maxX[f];
    tb.maxY[t] = fb.maxY[f];
    tt.key[t] = ft.key[f];
    tt.startsHere[t] = ft.startsHere[f];
    tt.category[t] = ft.category[f];
    tt.mask[t] = ft.mask[f];
}

std::uint32_t CellGrid::SlotOf(std::uint32_t key, int k, std::size_t cell) const {
    if (k < kKnownSlots) return slotsOf_[key][k];
    std::uint32_t slot = cellStart_[cell];
    while (tags_[slot / 4].key[slot % 4] != key) ++slot;
    return slot;
}

bool CellGrid::Insert(const Item& item) {
    if (item.key >= rangeOf_.size()) {
        rangeOf_.resize(item.key + 1);
        slotsOf_.resize(item.key + 1);
    }
    const CellRange& r = item.range;
    rangeOf_[item.key] = r;
    slotsOf_[item.key].fill(sink_);
    int k = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x, ++k) {
            const std::size_t c = static_cast<std::size_t>(y) * lattice_.nx + x;
            const std::uint32_t slot = cellStart_[c] + cellCount_[c];
            if (slot == cellStart_[c + 1]) return false;
            WriteBox(slot, item.box);
            WriteFilter(slot, item.filter);
            tags_[slot / 4].key[slot % 4] = item.key;
            tags_[slot / 4].startsHere[slot % 4] = StartsHere(r, x, y);
            if (k < kKnownSlots) slotsOf_[item.key][k] = slot;
            cellCount_[c]++;
        }
    return true;
}

bool CellGrid::Place(const Item& item, bool binned) {
    if (!binned) return Insert(item);
    const CellRange& r = item.range;
    if (!(r == rangeOf_[item.key])) {
        Remove(item.key);
        return Insert(item);
    }
    // Most boxes cover a few cells, whose slots are known (the slots of cells a box does not
    // have are the sink, so the writes need no branch); the rest are looked for.
    // Moving boxes mostly keep their filters, whose lines are then left alone.
    const std::array<std::uint32_t, kKnownSlots>& slots = slotsOf_[item.key];
    const Tags4& t = tags_[slots[0] / 4];
    const bool newFilter = !(PairFilter{t.category[slots[0] % 4], t.mask[slots[0] % 4]} == item.filter);
    static_assert(kKnownSlots == 4);
    WriteBox(slots[0], item.box);
    WriteBox(slots[1], item.box);
    WriteBox(slots[2], item.box);
    WriteBox(slots[3], item.box);
    const int columns = r.x1 - r.x0 + 1, cellCount = columns * (r.y1 - r.y0 + 1);
    if (newFilter)
        for (int k = 0; k < std::min(cellCount, kKnownSlots); ++k) WriteFilter(slots[k], item.filter);
    for (int k = kKnownSlots; k < cellCount; ++k) {
        const std::size_t c = static_cast<std::size_t>(r.y0 + k / columns) * lattice_.nx + r.x0 + k % columns;
        const std::uint32_t slot = SlotOf(item.key, k, c);
        WriteBox(slot, item.box);
        if (newFilter) WriteFilter(slot, item.filter);
    }
    return true;
}

void CellGrid::Remove(std::uint32_t key) {
    const CellRange r = rangeOf_[key];
    int k = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x, ++k) {
            const std::size_t c = static_cast<std::size_t>(y) * lattice_.nx + x;
            const std::uint32_t slot = SlotOf(key, k, c);
            const std::uint32_t last = cellStart_[c] + cellCount_[c] - 1;
            if (slot != last) {
                // The cell's last box fills the gap; its slot record follows it.
                Copy(last, slot);
                const std::uint32_t moved = tags_[slot / 4].key[slot % 4];
                const CellRange& m = rangeOf_[moved];
                const int at = (y - m.y0) * (m.x1 - m.x0 + 1) + (x - m.x0);
                if (at < kKnownSlots) slotsOf_[moved][at] = slot;
            }
            WriteBox(last, kNowhere);
            cellCount_[c]--;
        }
}

std::size_t CellGrid::Pairs(bool filtered, std::vector<Pair>& out, std::size_t count) const {
    return filtered ? PairsIn<true>(out, count) : PairsIn<false>(out, count);
}

namespace {

// A group of four boxes as read by the pair tests.
struct Lanes {
    F4 minX, minY, maxX, maxY;
    U4 startsHere, category, mask;
};

// The categories, or masks, of a group's four slots together.
std::uint32_t AnyOf(const std::uint32_t (&lanes)[4]) { return lanes[0] | lanes[1] | lanes[2] | lanes[3]; }

template <int r>
U4 Turn(U4 v) {
    return __builtin_shufflevector(v, v, r & 3, (r + 1) & 3, (r + 2) & 3, (r + 3) & 3);
}
template <int r>
F4 Turn(F4 v) {
    return __builtin_shufflevector(v, v, r & 3, (r + 1) & 3, (r + 2) & 3, (r + 3) & 3);
}

// Lane l of a against lane l + r (mod 4) of b, each pair once over the cells it shares, as a
// bit per lane of a; written without branches, as which pairs pass is unpredictable.
template <int r, bool kFiltered>
unsigned Meets(const Lanes& a, const Lanes& b) {
    I4 take = (a.minX <= Turn<r>(b.maxX)) & (Turn<r>(b.minX) <= a.maxX) & (a.minY <= Turn<r>(b.maxY)) &
              (Turn<r>(b.minY) <= a.maxY) & ((a.startsHere | Turn<r>(b.startsHere)) == 3u);
    if (kFiltered) take &= ((a.category & Turn<r>(b.mask)) != 0u) & ((Turn<r>(b.category) & a.mask) != 0u);
    return LaneBits(take);
}

// Writes the pairs of a bit per lane and turn, bit 4 * r + l for lane l of a against lane l + r of
// b: the tests of a group pair share one loop, so only one branch per group pair is left to guess.
std::size_t Emit(unsigned bits, const std::uint32_t* aKeys, const std::uint32_t* bKeys, CellGrid::Pair* found,
                 std::size_t count) {
    for (; bits; bits &= bits - 1) {
        const int bit = std::countr_zero(bits), l = bit & 3, r = bit >> 2;
        found[count++] = {aKeys[l], bKeys[(l + r) & 3]};
    }
    return count;
}

}  // namespace

// Group by group: each group against itself turned by one and two lanes, which meets every pair
// in it once, and against every later group of the cell turned by zero to three lanes. Groups
// whose categories and masks cannot meet are passed over whole (a crowd of units on a road).
template <bool kFiltered>
std::size_t CellGrid::PairsIn(std::vector<Pair>& out, std::size_t count) const {
    const auto read = [this](std::uint32_t group) {
        const Boxes4& b = boxes_[group];
        const Tags4& t = tags_[group];
        return Lanes{Load<F4>(b.minX),       Load<F4>(b.minY),     Load<F4>(b.maxX), Load<F4>(b.maxY),
                     Load<U4>(t.startsHere), Load<U4>(t.category), Load<U4>(t.mask)};
    };
    const std::size_t cells = lattice_.CellCount();
    for (std::size_t c = 0; c < cells; ++c) {
        const std::uint32_t n = cellCount_[c];
        if (n < 2) continue;
        const std::uint32_t first = cellStart_[c] / 4, groups = (n + 3) / 4;
        Room(out, count + static_cast<std::size_t>(n) * (n - 1) / 2 + 4);
        Pair* found = out.data();
        for (std::uint32_t g = first; g < first + groups; ++g) {
            const Tags4& at = tags_[g];
            const Lanes a = read(g);
            const std::uint32_t aCategories = kFiltered ? AnyOf(at.category) : 0;
            const std::uint32_t aMasks = kFiltered ? AnyOf(at.mask) : 0;
            if (!kFiltered || (aCategories & aMasks)) {
                const unsigned bits = Meets<1, kFiltered>(a, a) << 4 | (Meets<2, kFiltered>(a, a) & 3u) << 8;
                count = Emit(bits, at.key, at.key, found, count);
            }
            for (std::uint32_t h = g + 1; h < first + groups; ++h) {
                const Tags4& bt = tags_[h];
                if (kFiltered && !((aCategories & AnyOf(bt.mask)) && (aMasks & AnyOf(bt.category)))) continue;
                const Lanes b = read(h);
                const unsigned bits = Meets<0, kFiltered>(a, b) | Meets<1, kFiltered>(a, b) << 4 |
                                      Meets<2, kFiltered>(a, b) << 8 | Meets<3, kFiltered>(a, b) << 12;
                count = Emit(bits, at.key, bt.key, found, count);
            }
        }
    }
    return count;
}

}  // namespace engine
