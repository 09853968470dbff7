#include "engine/TouchingPairs.h"

namespace engine {

void TouchingPairs::BeginPass() { ++pass_; }

std::size_t TouchingPairs::Find(const Pair& pair) const {
    for (std::size_t slot = Home(pair);; slot = (slot + 1) & mask_) {
        const Slot& s = slots_[slot];
        if (s.first == pair.first && s.second == pair.second) return slot;
        if (s.first == 0) return kNotFound;
    }
}

bool TouchingPairs::Touch(const Pair& pair) {
    // Most pairs touched in the last pass too and are found at once; only a new pair looks for a
    // slot, taking the first on its chain whose pair touched before the last pass.
    const std::size_t found = Find(pair);
    if (found != kNotFound) {
        Slot& s = slots_[found];
        const bool was = s.pass != 0 && s.pass + 1 == pass_;
        s.pass = pass_;
        return was;
    }
    std::size_t slot = Home(pair);
    while (slots_[slot].first != 0 && slots_[slot].pass + 1 >= pass_) slot = (slot + 1) & mask_;
    if (slots_[slot].first == 0) {
        if ((used_ + 1) * 2 > slots_.size()) {  // full of pairs, mostly ones that stopped touching
            Rehash(1);
            return Touch(pair);
        }
        ++used_;
    }
    slots_[slot] = {pair.first, pair.second, pass_};
    return false;
}

bool TouchingPairs::Keep(const Pair& pair) {
    const std::size_t slot = Find(pair);
    if (slot == kNotFound) return false;
    Slot& s = slots_[slot];
    if (s.pass == 0 || s.pass + 1 != pass_) return false;
    s.pass = pass_;
    return true;
}

void TouchingPairs::Forget(std::uint64_t id) {
    for (Slot& s : slots_)
        if (s.first == id || s.second == id) s.pass = 0;
}

bool TouchingPairs::Touching(const Pair& pair) const {
    const std::size_t slot = Find(pair);
    return slot != kNotFound && slots_[slot].pass != 0 && slots_[slot].pass == pass_;
}

void TouchingPairs::Rehash(std::size_t more) {
    std::vector<Slot> old;
    old.swap(slots_);
    std::size_t live = more;
    for (const Slot& s : old) live += s.first != 0 && s.pass != 0 && s.pass + 1 >= pass_;
    std::size_t size = 16;
    while (size < 4 * live) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    used_ = 0;
    for (const Slot& s : old) {
        if (s.first == 0 || s.pass == 0 || s.pass + 1 < pass_) continue;
        std::size_t slot = Home({s.first, s.second});
        while (slots_[slot].first != 0) slot = (slot + 1) & (size - 1);
        slots_[slot] = s;
        ++used_;
    }
}

}  // namespace engine
