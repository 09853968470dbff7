#include "engine/Random.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {

constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A float in [-1, 1].
float Signed(Random& r) { return r.Value() * 2.0f - 1.0f; }

}  // namespace

void Random::Seed(std::uint64_t seed) {
    // splitmix64 never yields four zero words, the one state xoshiro cannot leave.
    std::uint64_t state = seed;
    for (auto& word : s_) word = SplitMix64(state);
}

std::uint64_t Random::Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely: drop the top partial block of 2^64.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
    std::uint64_t x;
    do x = Next();
    while (x > limit);
    return static_cast<int>(min + static_cast<std::int64_t>(x % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float min, float maxInclusive) {
    const float v = min + (maxInclusive - min) * Value();
    // Rounding in the product must not step outside the range the caller named.
    return std::clamp(v, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Signed(*this), Signed(*this), Signed(*this)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p{Signed(*this), Signed(*this)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Random& Random::Shared() { return Engine::Current().Rand(); }

}  // namespace engine
