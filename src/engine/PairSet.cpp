/*
 * Rebuilds the hash table from a list, using linear probing; duplicates land in the same slot.
 */
#include "engine/PairSet.h"

#include <algorithm>

namespace engine {

void PairSet::Assign(const std::vector<Pair>& list) {
    // At least half the slots stay empty, so probing ends; 9 pairs get 32 slots.
    std::size_t size = 16;
    while (size < 2 * list.size()) size *= 2;
    if (table_.size() == size) std::fill(table_.begin(), table_.end(), Pair{});
    else table_.assign(size, Pair{});
    mask_ = size - 1;
    for (const Pair& pair : list) {
        if (pair.first == 0) continue;
        std::size_t slot = Slot(pair);
        while (table_[slot].first != 0 && table_[slot] != pair) slot = (slot + 1) & mask_;
        table_[slot] = pair;
    }
}

}  // namespace engine
