#pragma once
// A 2D shape for the procedural art, as a signed distance (negative inside) in the painter's units
// with a bounding box, so a fill only visits the pixels it can touch. Shapes combine by union,
// intersection and subtraction, and grow or shrink by an offset (outlines are grown shapes).
#include <functional>

namespace art {

struct Pt {
    float x = 0, y = 0;
};

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Box Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

class Shape {
public:
    using Sdf = std::function<float(float x, float y)>;

    Shape() = default;
    Shape(Box bounds, Sdf sdf) : bounds_(bounds), sdf_(std::move(sdf)) {}

    static Shape Circle(Pt c, float r);
    static Shape Ellipse(Pt c, float rx, float ry);
    // Axis-aligned box with rounded corners (radius clamped to the half size).
    static Shape RoundRect(Box b, float radius);
    // A segment with round ends.
    static Shape Capsule(Pt a, Pt b, float r);
    // Any simple polygon (either winding); `round` rounds its corners outward.
    static Shape Polygon(std::initializer_list<Pt> points, float round = 0);
    static Shape Polygon(const std::vector<Pt>& points, float round = 0);
    // A regular polygon or star: `points` tips at `outer`, the inner corners at `inner` (= outer
    // for a plain polygon), first tip at `angleDeg` (90 = straight up).
    static Shape Star(Pt c, int points, float outer, float inner, float angleDeg = 90, float round = 0);
    static Shape Ring(Pt c, float r, float width);

    Shape Union(const Shape& o) const;
    Shape Intersect(const Shape& o) const;
    Shape Subtract(const Shape& o) const;
    // Grown by d (negative shrinks).
    Shape Offset(float d) const;
    // Only the band of width w around the edge.
    Shape Outline(float w) const;
    // Rotated about a point, in degrees counter-clockwise.
    Shape Rotated(Pt about, float degrees) const;
    Shape Moved(float dx, float dy) const;

    const Box& Bounds() const { return bounds_; }
    float Distance(float x, float y) const { return sdf_ ? sdf_(x, y) : 1e9f; }
    bool Valid() const { return static_cast<bool>(sdf_); }

private:
    Box bounds_;
    Sdf sdf_;
};

}  // namespace art
