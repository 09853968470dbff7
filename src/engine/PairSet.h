#pragma once
// A set of pairs of nonzero ids, laid out afresh from a list for the lookups of one pass: open
// addressing in one flat table, so a lookup is a hash and a probe or two.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class PairSet {
public:
    using Pair = std::pair<std::uint64_t, std::uint64_t>;

    // The set of the pairs in list; pairs holding a zero id are left out.
    void Assign(const std::vector<Pair>& list);
    bool Contains(const Pair& pair) const {
        if (pair.first == 0) return false;  // the empty slot's mark
        for (std::size_t slot = Slot(pair);; slot = (slot + 1) & mask_) {
            if (table_[slot] == pair) return true;
            if (table_[slot].first == 0) return false;
        }
    }

private:
    std::size_t Slot(const Pair& pair) const {
        const std::uint64_t h = (pair.first * 0x9E3779B97F4A7C15ull) ^ (pair.second * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>(h >> 32) & mask_;
    }

    std::vector<Pair> table_ = std::vector<Pair>(1);  // a power of two long, at most half full
    std::size_t mask_ = 0;
};

}  // namespace engine
