#pragma once
// The one seeded random generator of a run (xoshiro256**, seeded through splitmix64), so a seed
// gives the same numbers on every compiler and standard library. Game code reaches the engine's
// generator with Random::Shared().
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // An integer in [min, maxExclusive); min itself when the range is empty.
    int Range(int min, int maxExclusive);
    // A float between min and max, both included.
    float Range(float min, float maxInclusive);
    // A float in [0, 1], both ends included.
    float Value();
    // A point inside (or on) the unit sphere / unit circle, uniformly spread.
    Vec3 InsideUnitSphere();
    Vec2 InsideUnitCircle();

    // The raw 64-bit output.
    std::uint64_t Next();

    // The running engine's generator.
    static Random& Shared();

private:
    std::uint64_t s_[4] = {};
};

}  // namespace engine
