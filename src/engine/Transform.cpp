/*
 * Builds affine matrices from position, Euler angles and scale, and chains them up the parents to
 * get world values. Setting a world value works back through the parent to the local one that is
 * stored. Changes are stamped from one shared clock, and WorldMatrix compares the stamps along the
 * chain with that of its kept result to see whether it must be worked out again.
 */
#include "engine/Transform.h"

#include "engine/SceneObject.h"

namespace engine {

Vec3 Affine::ApplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vec3 Affine::Apply(Vec3 p) const { return ApplyVector(p) + t; }

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    // The product applies o first and then this, so o's translation is carried through this whole
    // transform.
    r.t = Apply(o.t);
    return r;
}

Affine Affine::Inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    // Cofactors of the first row: they give the determinant here and, divided by it, the first
    // column of the inverse.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Affine r;
    if (std::fabs(det) < 1e-12f) return r;  // a collapsed scale has no inverse; identity keeps callers finite
    const float inv = 1.0f / det;
    r.m[0][0] = A * inv;
    r.m[0][1] = -(b * i - c * h) * inv;
    r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = B * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[1][2] = -(a * f - c * d) * inv;
    r.m[2][0] = C * inv;
    r.m[2][1] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    // Undoing q = M p + t gives p = M^-1 q - M^-1 t, so the old translation goes through the
    // inverted linear part and is negated.
    Vec3 nt = r.ApplyVector(t);
    r.t = {-nt.x, -nt.y, -nt.z};
    return r;
}

// Rotation order Z, then X, then Y, as a scene editor applies Euler angles.
Affine Affine::Compose(Vec3 position, Vec3 euler, Vec3 scale) {
    const float cx = std::cos(euler.x * kDegToRad), sx = std::sin(euler.x * kDegToRad);
    const float cy = std::cos(euler.y * kDegToRad), sy = std::sin(euler.y * kDegToRad);
    const float cz = std::cos(euler.z * kDegToRad), sz = std::sin(euler.z * kDegToRad);
    Affine rx, ry, rz, s;
    rx.m[1][1] = cx; rx.m[1][2] = -sx; rx.m[2][1] = sx; rx.m[2][2] = cx;
    ry.m[0][0] = cy; ry.m[0][2] = sy; ry.m[2][0] = -sy; ry.m[2][2] = cy;
    rz.m[0][0] = cz; rz.m[0][1] = -sz; rz.m[1][0] = sz; rz.m[1][1] = cz;
    s.m[0][0] = scale.x; s.m[1][1] = scale.y; s.m[2][2] = scale.z;
    // The rightmost factor acts first, so scale works along the object's own axes before any
    // rotation.
    Affine r = ry * rx * rz * s;
    r.t = position;
    return r;
}

Transform* Transform::Parent() const {
    SceneObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

const Affine& Transform::WorldMatrix() const {
    bool current = worldValid_;
    // A change advances the clock before stamping, so one made after this matrix was kept at 7 is
    // stamped 8 or later and fails the test, on this transform or any ancestor.
    for (const Transform* t = this; t && current; t = t->Parent()) current = t->changedAt_ <= worldAt_;
    if (!current) {
        const Transform* p = Parent();
        world_ = p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
        worldAt_ = clock_;
        worldValid_ = true;
    }
    return world_;
}

Vec3 Transform::Position() const {
    // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
    const Transform* p = Parent();
    return p ? p->WorldMatrix().Apply(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = Parent();
    localPosition_ = p ? p->WorldMatrix().Inverse().Apply(world) : world;
    MarkMoved();
}

float Transform::WorldRotationZ() const {
    const Transform* p = Parent();
    return localEuler_.z + (p ? p->WorldRotationZ() : 0.0f);
}

void Transform::SetWorldRotationZ(float degrees) {
    const Transform* p = Parent();
    // With parents adding up to 30 degrees, asking for 90 stores 60.
    localEuler_.z = degrees - (p ? p->WorldRotationZ() : 0.0f);
    MarkChanged();
}

Vec3 Transform::LossyScale() const {
    const Transform* p = Parent();
    Vec3 ps = p ? p->LossyScale() : Vec3{1, 1, 1};
    // Multiplies axis by axis and ignores rotations in the chain.
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

}  // namespace engine
