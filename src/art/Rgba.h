#pragma once
// A colour with straight alpha in 0..1 for the procedural art, with the few shade operations the
// painters use.
#include <algorithm>
#include <cstdint>

namespace art {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white (t > 0) or black (t < 0).
    constexpr Rgba Shade(float t) const {
        const float target = t > 0 ? 1.0f : 0.0f;
        const float k = t > 0 ? t : -t;
        return {r + (target - r) * k, g + (target - g) * k, b + (target - b) * k, a};
    }
    static constexpr Rgba Mix(Rgba x, Rgba y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr bool operator==(const Rgba&) const = default;
};

}  // namespace art
