#pragma once
// A collider's shape in world space, as a core (point, segment or oriented box) grown by a radius:
// a circle is a point core, a capsule a segment core, a box has no radius. Exact overlap, point and
// ray tests between any two shapes.
#include <cmath>
#include <optional>

#include "engine/Math.h"

namespace engine {

struct Aabb2 {
    Vec2 min, max;
    bool Overlaps(const Aabb2& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool Finite() const {
        return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y);
    }
};

class Shape2D {
public:
    enum class Core : unsigned char { Point, Segment, Box };

    // Inline: every collider builds its shape once per pass.
    static Shape2D Circle(Vec2 center, float radius) {
        Shape2D s;
        s.a_ = s.b_ = center;
        s.radius_ = std::fabs(radius);
        s.bounds_ = {{center.x - s.radius_, center.y - s.radius_}, {center.x + s.radius_, center.y + s.radius_}};
        s.inner_ = s.outer_ = s.radius_;
        return s;
    }
    static Shape2D Capsule(Vec2 end0, Vec2 end1, float radius) {
        Shape2D s;
        s.core_ = Core::Segment;
        s.a_ = end0;
        s.b_ = end1;
        s.radius_ = std::fabs(radius);
        s.bounds_ = {{std::fmin(end0.x, end1.x) - s.radius_, std::fmin(end0.y, end1.y) - s.radius_},
                     {std::fmax(end0.x, end1.x) + s.radius_, std::fmax(end0.y, end1.y) + s.radius_}};
        s.inner_ = s.radius_;
        s.outer_ = (end1 - end0).Length() * 0.5f + s.radius_;
        return s;
    }
    // axisX is the box's unit x axis in world space; halfSize its half extents along its own axes.
    static Shape2D Box(Vec2 center, Vec2 halfSize, Vec2 axisX) {
        Shape2D s;
        s.core_ = Core::Box;
        s.a_ = s.b_ = center;
        s.half_ = {std::fabs(halfSize.x), std::fabs(halfSize.y)};
        s.axisX_ = axisX;
        const float ex = std::fabs(axisX.x) * s.half_.x + std::fabs(axisX.y) * s.half_.y;
        const float ey = std::fabs(axisX.y) * s.half_.x + std::fabs(axisX.x) * s.half_.y;
        s.bounds_ = {{center.x - ex, center.y - ey}, {center.x + ex, center.y + ey}};
        s.inner_ = std::fmin(s.half_.x, s.half_.y);
        s.outer_ = s.half_.Length();
        return s;
    }
    static Shape2D Box(Vec2 center, Vec2 halfSize, float angleDeg);

    // The same shape moved by offset.
    Shape2D Translated(Vec2 offset) const {
        Shape2D s = *this;
        s.a_ += offset;
        s.b_ += offset;
        s.bounds_.min += offset;
        s.bounds_.max += offset;
        return s;
    }

    Core GetCore() const { return core_; }
    Vec2 Center() const { return core_ == Core::Segment ? (a_ + b_) * 0.5f : a_; }
    float Radius() const { return radius_; }
    Vec2 HalfSize() const { return half_; }
    Vec2 AxisX() const { return axisX_; }
    Vec2 End0() const { return a_; }
    Vec2 End1() const { return b_; }
    // Two discs about Center(): the inner one lies within the shape, the outer one holds it. Two
    // shapes whose inner discs meet overlap; two whose outer discs do not are apart.
    float InnerRadius() const { return inner_; }
    float OuterRadius() const { return outer_; }

    Aabb2 Bounds() const { return bounds_; }
    bool Contains(Vec2 point) const;
    bool Overlaps(const Shape2D& other) const;
    // Distance along a unit direction to the first point of the shape within maxDistance;
    // 0 when the origin is inside.
    std::optional<float> Raycast(Vec2 origin, Vec2 unitDirection, float maxDistance) const;

private:
    Vec2 AxisY() const { return {-axisX_.y, axisX_.x}; }
    Vec2 ToLocal(Vec2 p) const;  // into the box's frame
    // Squared distance from the core to a point / a segment (radius not included).
    float CoreDistSq(Vec2 p) const;
    float CoreDistSq(Vec2 s0, Vec2 s1) const;

    Core core_ = Core::Point;
    Vec2 a_;            // point, segment start or box centre
    Vec2 b_;            // segment end
    Vec2 axisX_{1, 0};  // box orientation
    Vec2 half_;         // box half extents
    float radius_ = 0;
    Aabb2 bounds_;  // worked out once: every pass reads it
    float inner_ = 0, outer_ = 0;  // the disc radii: most overlap tests end with them
};

}  // namespace engine
