#include "engine/TouchingPairs.h"

namespace engine {

void TouchingPairs::BeginPass() { ++pass_; }

std::size_t TouchingPairs::Find(const Pair& pair) const {
    for (std::size_t slot = Home(pair);; slot = (slot + 1) & (slots_.size() - 1)) {
        const Slot& s = slots_[slot];
        if (s.first == pair.first && s.second == pair.second) return slot;
        if (s.first == 0) return kNotFound;
    }
}

bool TouchingPairs::Touch(const Pair& pair) {
    std::size_t slot = Home(pair), free = kNotFound;
    for (;; slot = (slot + 1) & (slots_.size() - 1)) {
        Slot& s = slots_[slot];
        if (s.first == pair.first && s.second == pair.second) {
            const bool was = s.pass != 0 && s.pass + 1 == pass_;
            s.pass = pass_;
            return was;
        }
        if (s.first == 0) break;
        if (free == kNotFound && s.pass + 1 < pass_) free = slot;  // touched before the last pass: free
    }
    if (free == kNotFound) {
        if ((used_ + 1) * 2 > slots_.size()) {  // full of pairs, mostly ones that stopped touching
            Rehash(1);
            return Touch(pair);
        }
        free = slot;
        ++used_;
    }
    slots_[free] = {pair.first, pair.second, pass_};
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
