/*
 * Answers point and overlap queries by comparing the squared distance from a shape's core with a
 * squared radius, which avoids square roots. Box tests first move points into the box's own frame,
 * where it is axis-aligned about the origin. Overlaps() tries the inner and outer discs, then core
 * distances, and keeps the separating axis test for two boxes. Raycast() asks Contains() first,
 * then intersects the ray with circles and boxes.
 */
#include "engine/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Positive when b lies counter-clockwise of a, zero when they are parallel: (1,0) and (0,1) give
// 1.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float PointSegmentDistSq(Vec2 p, Vec2 s0, Vec2 s1) {
    const Vec2 d = s1 - s0;
    const float len2 = d.SqrLength();
    // t is the foot of the perpendicular as a fraction of the segment, clamped to its ends. For s0
    // (0,0), s1 (4,0), p (6,3), t = 24/16 = 1.5 becomes 1 and the result is 4 + 9 = 13. A
    // zero-length segment is treated as the point s0.
    float t = len2 > 0 ? Vec2::Dot(p - s0, d) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (s0 + d * t)).SqrLength();
}

// Each segment's ends must lie strictly on opposite sides of the other's line; an end exactly on
// the line is no crossing here.
bool SegmentsCross(Vec2 p0, Vec2 p1, Vec2 q0, Vec2 q1) {
    const Vec2 r = p1 - p0, s = q1 - q0;
    const float d0 = Cross(r, q0 - p0), d1 = Cross(r, q1 - p0);
    const float d2 = Cross(s, p0 - q0), d3 = Cross(s, p1 - q0);
    return ((d0 > 0 && d1 < 0) || (d0 < 0 && d1 > 0)) && ((d2 > 0 && d3 < 0) || (d2 < 0 && d3 > 0));
}

// Disjoint segments are closest at an end point of one of them; touching and collinear cases
// give a zero end-point distance, so only a proper crossing needs its own test.
float SegmentSegmentDistSq(Vec2 p0, Vec2 p1, Vec2 q0, Vec2 q1) {
    if (SegmentsCross(p0, p1, q0, q1)) return 0.0f;
    return std::min({PointSegmentDistSq(p0, q0, q1), PointSegmentDistSq(p1, q0, q1),
                     PointSegmentDistSq(q0, p0, p1), PointSegmentDistSq(q1, p0, p1)});
}

// Box-local helpers: the box is [-h, h] on both axes.
float PointBoxDistSq(Vec2 p, Vec2 h) {
    // The excess beyond the face on each axis, 0 when within it: h (2,1) and p (5,0.5) give 3 and
    // 0, so 9.
    const float dx = std::max(std::fabs(p.x) - h.x, 0.0f);
    const float dy = std::max(std::fabs(p.y) - h.y, 0.0f);
    return dx * dx + dy * dy;
}

// Clips the ray o + d*t, t in [tmin, tmax], against the box; false when it misses.
bool ClipToBox(Vec2 o, Vec2 d, Vec2 h, float& tmin, float& tmax) {
    const float oc[2] = {o.x, o.y}, dc[2] = {d.x, d.y}, hc[2] = {h.x, h.y};
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to these faces misses if it starts outside them; otherwise this axis sets
        // no limit. Skipping it also avoids dividing by zero.
        if (std::fabs(dc[i]) < 1e-12f) {
            if (std::fabs(oc[i]) > hc[i]) return false;
            continue;
        }
        // tmin keeps the latest entry and tmax the earliest exit. With h (1,1), o (-3,0), d (1,0),
        // x gives 2 to 4 and y is skipped, so the ray enters at 2.
        float t1 = (-hc[i] - oc[i]) / dc[i], t2 = (hc[i] - oc[i]) / dc[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

float SegmentBoxDistSq(Vec2 s0, Vec2 s1, Vec2 h) {
    float tmin = 0.0f, tmax = 1.0f;
    if (ClipToBox(s0, s1 - s0, h, tmin, tmax)) return 0.0f;
    // For a segment clear of the box, the closest pair includes a segment end or a box corner, so
    // these six distances are enough.
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    float best = std::min(PointBoxDistSq(s0, h), PointBoxDistSq(s1, h));
    for (Vec2 c : corners) best = std::min(best, PointSegmentDistSq(c, s0, s1));
    return best;
}

std::optional<float> RayCircle(Vec2 o, Vec2 d, Vec2 c, float r, float maxDistance) {
    const Vec2 m = o - c;
    // Solves t*t + 2*b*t + k = 0, which needs a unit d. From (-5,0) along (1,0) to a circle of
    // radius 2 at the origin: b = -5, k = 21, disc = 4, t = 5 - 2 = 3. With the origin outside, b
    // > 0 means the circle is behind.
    const float b = Vec2::Dot(m, d);
    const float k = m.SqrLength() - r * r;
    if (k <= 0) return 0.0f;
    if (b > 0) return std::nullopt;
    const float disc = b * b - k;
    if (disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) return std::nullopt;
    return std::max(t, 0.0f);
}

std::optional<float> RayBox(Vec2 localOrigin, Vec2 localDir, Vec2 h, float maxDistance) {
    float tmin = 0.0f, tmax = maxDistance;
    if (!ClipToBox(localOrigin, localDir, h, tmin, tmax)) return std::nullopt;
    return tmin;
}

std::optional<float> Nearer(std::optional<float> a, std::optional<float> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

}  // namespace

Shape2D Shape2D::Box(Vec2 center, Vec2 halfSize, float angleDeg) {
    const float r = angleDeg * kDegToRad;
    return Box(center, halfSize, Vec2{std::cos(r), std::sin(r)});
}

Vec2 Shape2D::ToLocal(Vec2 p) const {
    const Vec2 d = p - a_;
    // Projection on two perpendicular unit axes keeps lengths, so local distances hold in world
    // space.
    return {Vec2::Dot(d, axisX_), Vec2::Dot(d, AxisY())};
}

float Shape2D::CoreDistSq(Vec2 p) const {
    switch (core_) {
        case Core::Point: return (p - a_).SqrLength();
        case Core::Segment: return PointSegmentDistSq(p, a_, b_);
        case Core::Box: return PointBoxDistSq(ToLocal(p), half_);
    }
    return 0.0f;
}

float Shape2D::CoreDistSq(Vec2 s0, Vec2 s1) const {
    switch (core_) {
        case Core::Point: return PointSegmentDistSq(a_, s0, s1);
        case Core::Segment: return SegmentSegmentDistSq(a_, b_, s0, s1);
        case Core::Box: return SegmentBoxDistSq(ToLocal(s0), ToLocal(s1), half_);
    }
    return 0.0f;
}

bool Shape2D::Contains(Vec2 point) const { return CoreDistSq(point) <= radius_ * radius_; }

bool Shape2D::Overlaps(const Shape2D& other) const {
    const float d2 = (Center() - other.Center()).SqrLength();
    const float in = inner_ + other.inner_, out = outer_ + other.outer_;
    // For two boxes of half size (1,1) the sums are 2 and about 2.83; only centre distances
    // between them need the exact test.
    if (d2 <= in * in) return true;
    if (d2 > out * out) return false;
    const Shape2D* s = this;
    const Shape2D* o = &other;
    // Relies on the enum order Point, Segment, Box: the simpler core goes to s, so only box
    // against box falls through the switch.
    if (s->core_ > o->core_) std::swap(s, o);
    const float reach = s->radius_ + o->radius_;
    switch (s->core_) {
        case Core::Point: return o->CoreDistSq(s->a_) <= reach * reach;
        case Core::Segment: return o->CoreDistSq(s->a_, s->b_) <= reach * reach;
        case Core::Box: break;
    }
    // Two boxes: separating axis test over the four edge normals.
    const Vec2 d = o->a_ - s->a_;
    const Vec2 axes[4] = {s->axisX_, s->AxisY(), o->axisX_, o->AxisY()};
    for (Vec2 n : axes) {
        // rs and ro are half the boxes' widths projected on n. A gap on one axis proves them
        // apart; touching counts as overlap.
        const float rs = s->half_.x * std::fabs(Vec2::Dot(s->axisX_, n)) + s->half_.y * std::fabs(Vec2::Dot(s->AxisY(), n));
        const float ro = o->half_.x * std::fabs(Vec2::Dot(o->axisX_, n)) + o->half_.y * std::fabs(Vec2::Dot(o->AxisY(), n));
        if (std::fabs(Vec2::Dot(d, n)) > rs + ro) return false;
    }
    return true;
}

std::optional<float> Shape2D::Raycast(Vec2 origin, Vec2 dir, float maxDistance) const {
    // Written as a negation so that NaN is refused too.
    if (!(maxDistance >= 0)) return std::nullopt;
    if (Contains(origin)) return 0.0f;
    switch (core_) {
        case Core::Point: return RayCircle(origin, dir, a_, radius_, maxDistance);
        case Core::Segment: {
            // The union of the two end circles and the rectangle between them.
            std::optional<float> best = Nearer(RayCircle(origin, dir, a_, radius_, maxDistance),
                                               RayCircle(origin, dir, b_, radius_, maxDistance));
            const Vec2 axis = b_ - a_;
            const float len = axis.Length();
            // Nearly equal ends give no usable axis, and the end circles then cover the capsule up
            // to that tiny gap.
            if (len > 1e-6f) {
                const Shape2D core = Box((a_ + b_) * 0.5f, {len * 0.5f, radius_}, axis / len);
                best = Nearer(best, RayBox(core.ToLocal(origin), {Vec2::Dot(dir, core.axisX_), Vec2::Dot(dir, core.AxisY())},
                                           core.half_, maxDistance));
            }
            return best;
        }
        case Core::Box:
            // The direction is only rotated; ToLocal() would also subtract the centre.
            return RayBox(ToLocal(origin), {Vec2::Dot(dir, axisX_), Vec2::Dot(dir, AxisY())}, half_, maxDistance);
    }
    return std::nullopt;
}

}  // namespace engine
