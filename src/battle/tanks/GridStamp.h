#pragma once
// Counts the changes to what the tank grid shows: which block holds which tank, of what kind and
// merge level, and the boss effect lying on each block. A reader that keeps a copy of the grid
// reads it again only when the count has moved.
#include <cstdint>

class GridStamp {
public:
    static void Bump() { ++count_; }
    // Never 0, so 0 can stand for "not read yet".
    static std::uint64_t Count() { return count_; }

private:
    static inline std::uint64_t count_ = 1;  // the grid belongs to the main thread
};
