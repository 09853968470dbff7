#pragma once
// An axis-aligned rectangle in canvas units (or any 2D space), min corner inclusive.
#include <algorithm>
#include <limits>

#include "engine/Math.h"

namespace engine {

struct Rect {
    Vec2 min;
    Vec2 max;

    static constexpr Rect FromMinMax(Vec2 a, Vec2 b) {
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
    // Everything: the clip of an element that no viewport restricts.
    static constexpr Rect Infinite() {
        constexpr float big = std::numeric_limits<float>::max();
        return {{-big, -big}, {big, big}};
    }

    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vec2 Size() const { return {Width(), Height()}; }
    constexpr Vec2 Center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    constexpr bool Empty() const { return max.x < min.x || max.y < min.y; }
    // The shared part; Empty() when the two do not meet.
    constexpr Rect Intersect(const Rect& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
