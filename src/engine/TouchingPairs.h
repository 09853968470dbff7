#pragma once
// The pairs of ids found touching, each stamped with the last pass that found it so, in one flat
// table kept from pass to pass: a pass looks each pair up once, and a pair that stops touching
// needs no removal (its stamp grows old and its slot is taken again).
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class TouchingPairs {
public:
    using Pair = std::pair<std::uint64_t, std::uint64_t>;  // ids are nonzero

    // Starts a pass: a pair touches after it only if the pass says so.
    void BeginPass();
    // The pair touches in this pass; returns whether it touched in the last.
    bool Touch(const Pair& pair);
    // Whether the pair touched in the last pass; if it did, it touches in this one too.
    bool Keep(const Pair& pair);
    // Pairs holding this id touch no more.
    void Forget(std::uint64_t id);
    // Whether the pair touched in the latest pass.
    bool Touching(const Pair& pair) const;

private:
    struct Slot {
        std::uint64_t first = 0, second = 0;  // first 0: empty
        std::uint64_t pass = 0;               // the last pass it touched in; 0: none
    };
    static constexpr std::size_t kNotFound = ~std::size_t{0};

    std::size_t Home(const Pair& pair) const {
        const std::uint64_t h = (pair.first * 0x9E3779B97F4A7C15ull) ^ (pair.second * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>(h >> 32) & mask_;
    }
    std::size_t Find(const Pair& pair) const;
    // Lays the table out again with room for more, keeping the pairs of the last pass and this.
    void Rehash(std::size_t live);

    std::vector<Slot> slots_ = std::vector<Slot>(16);  // a power of two long, at most half used
    std::size_t mask_ = 15;                            // slots_.size() - 1
    std::size_t used_ = 0;                             // slots not empty
    std::uint64_t pass_ = 0;
};

}  // namespace engine
