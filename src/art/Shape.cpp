/*
 * Builds 2D shapes as closures that return a signed distance, negative inside, each paired with a
 * box around the area it covers. The factories capture their parameters by value, while the
 * combining and transforming methods copy the operands' closures into a new one, so a finished
 * shape is a chain of calls evaluated afresh for each sample point. A default-made shape has no
 * closure and counts as empty. The combining methods check for that first, because calling an
 * empty std::function would throw.
 */
#include "art/Shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

// Projects the point on the line through a and b and clamps the position h to the segment. From
// (0,0) to (10,0), the point (13,4) gives h = 1.3, clamped to 1, so the distance to b is 5. When
// both ends coincide, h stays 0 and the result is the distance to a.
float SegmentDistance(float px, float py, Pt a, Pt b) {
    const float bax = b.x - a.x, bay = b.y - a.y;
    const float pax = px - a.x, pay = py - a.y;
    const float len2 = bax * bax + bay * bay;
    const float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(pax - bax * h, pay - bay * h);
}

Box BoundsOf(const std::vector<Pt>& pts) {
    // Starts inside out so that the first point replaces all four edges.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Pt& p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

Box Union(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

Shape Shape::Circle(Pt c, float r) {
    return Shape({c.x - r, c.y - r, c.x + r, c.y + r}, [c, r](float x, float y) { return std::hypot(x - c.x, y - c.y) - r; });
}

Shape Shape::Ellipse(Pt c, float rx, float ry) {
    // A zero radius would divide by zero in the closure.
    rx = std::max(rx, 1e-4f);
    ry = std::max(ry, 1e-4f);
    // A cheap distance estimate: the scaled-circle value corrected by the gradient length.
    return Shape({c.x - rx, c.y - ry, c.x + rx, c.y + ry}, [c, rx, ry](float x, float y) {
        const float nx = (x - c.x) / rx, ny = (y - c.y) / ry;
        const float k0 = std::hypot(nx, ny);
        const float k1 = std::hypot(nx / rx, ny / ry);
        // At the centre the gradient vanishes and the formula would be 0/0; the nearest edge lies
        // at the smaller radius.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
    });
}

Shape Shape::RoundRect(Box b, float radius) {
    const float hw = (b.x1 - b.x0) * 0.5f, hh = (b.y1 - b.y0) * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
    const float cx = (b.x0 + b.x1) * 0.5f, cy = (b.y0 + b.y1) * 0.5f;
    return Shape(b, [=](float x, float y) {
        // Measures from the inner box that is left after taking off the radius. For a box 10 by 6
        // with r = 2, a point 2 right of the middle of the right edge gives qx = 4 and qy = -1, so
        // 4 + 0 - 2 = 2.
        const float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

Shape Shape::Capsule(Pt a, Pt b, float r) {
    const Box box{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
    return Shape(box, [a, b, r](float x, float y) { return SegmentDistance(x, y, a, b) - r; });
}

Shape Shape::Polygon(std::initializer_list<Pt> points, float round) { return Polygon(std::vector<Pt>(points), round); }

Shape Shape::Polygon(const std::vector<Pt>& pts, float round) {
    if (pts.size() < 3) return {};
    Box box = BoundsOf(pts).Grown(round);
    return Shape(box, [pts, round](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is covered too.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Pt& a = pts[i];
            const Pt& b = pts[j];
            d = std::min(d, SegmentDistance(x, y, a, b));
            // Even-odd test: each edge crossed by a ray to the right flips the flag. A horizontal
            // edge fails the first condition, which also keeps the division away from zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return (inside ? -d : d) - round;
    });
}

Shape Shape::Star(Pt c, int points, float outer, float inner, float angleDeg, float round) {
    std::vector<Pt> pts;
    const bool plain = inner >= outer;
    const int corners = plain ? points : points * 2;
    for (int i = 0; i < corners; ++i) {
        // A five-tipped star has 10 corners, 36 degrees apart, with the even ones on the outer
        // radius.
        const float a = (angleDeg + 360.0f * static_cast<float>(i) / static_cast<float>(corners)) * kPi / 180.0f;
        const float r = (plain || i % 2 == 0) ? outer : inner;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return Polygon(pts, round);
}

Shape Shape::Ring(Pt c, float r, float width) {
    const float half = width * 0.5f;
    return Shape({c.x - r - half, c.y - r - half, c.x + r + half, c.y + r + half},
                 [c, r, half](float x, float y) { return std::abs(std::hypot(x - c.x, y - c.y) - r) - half; });
}

Shape Shape::Union(const Shape& o) const {
    if (!Valid()) return o;
    if (!o.Valid()) return *this;
    Sdf a = sdf_, b = o.sdf_;
    // The qualified name reaches the free function for boxes, which the member of the same name
    // hides here.
    return Shape(art::Union(bounds_, o.bounds_), [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); });
}

Shape Shape::Intersect(const Shape& o) const {
    if (!Valid() || !o.Valid()) return {};
    Sdf a = sdf_, b = o.sdf_;
    // Boxes that don't overlap give an inverted box here, with x0 > x1 or y0 > y1.
    const Box box{std::max(bounds_.x0, o.bounds_.x0), std::max(bounds_.y0, o.bounds_.y0),
                  std::min(bounds_.x1, o.bounds_.x1), std::min(bounds_.y1, o.bounds_.y1)};
    return Shape(box, [a, b](float x, float y) { return std::max(a(x, y), b(x, y)); });
}

Shape Shape::Subtract(const Shape& o) const {
    if (!Valid() || !o.Valid()) return *this;
    Sdf a = sdf_, b = o.sdf_;
    // Negating the other distance swaps its inside and outside. Cutting can't add area, so the old
    // bounds still hold.
    return Shape(bounds_, [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); });
}

Shape Shape::Offset(float d) const {
    if (!Valid()) return {};
    Sdf a = sdf_;
    // Shrinking keeps the old box, which is larger than needed but still covers the shape.
    return Shape(bounds_.Grown(std::max(d, 0.0f)), [a, d](float x, float y) { return a(x, y) - d; });
}

Shape Shape::Outline(float w) const {
    if (!Valid()) return {};
    Sdf a = sdf_;
    const float half = w * 0.5f;
    return Shape(bounds_.Grown(half), [a, half](float x, float y) { return std::abs(a(x, y)) - half; });
}

Shape Shape::Rotated(Pt about, float degrees) const {
    if (!Valid()) return {};
    const float rad = degrees * kPi / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    // The bounds of the rotated box corners.
    std::vector<Pt> corners;
    for (Pt p : {Pt{bounds_.x0, bounds_.y0}, Pt{bounds_.x1, bounds_.y0}, Pt{bounds_.x0, bounds_.y1}, Pt{bounds_.x1, bounds_.y1}}) {
        const float dx = p.x - about.x, dy = p.y - about.y;
        corners.push_back({about.x + dx * c - dy * s, about.y + dx * s + dy * c});
    }
    Sdf a = sdf_;
    return Shape(BoundsOf(corners), [a, about, c, s](float x, float y) {
        const float dx = x - about.x, dy = y - about.y;
        // The sample point is turned backwards into the unrotated shape, hence the opposite signs
        // of s from the corners above.
        return a(about.x + dx * c + dy * s, about.y - dx * s + dy * c);
    });
}

Shape Shape::Moved(float dx, float dy) const {
    if (!Valid()) return {};
    Sdf a = sdf_;
    return Shape({bounds_.x0 + dx, bounds_.y0 + dy, bounds_.x1 + dx, bounds_.y1 + dy},
                 [a, dx, dy](float x, float y) { return a(x - dx, y - dy); });
}

}  // namespace art
