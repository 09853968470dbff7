#include "engine/Collider2D.h"

#include <atomic>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextSerial{1};
constexpr int kMaxFastDepth = 32;

Pose2D PoseFromTransform(const Transform& tr) {
    Pose2D pose;
    pose.position = tr.Position().XY();
    pose.rotationDeg = tr.WorldRotationZ();
    const Vec3 s = tr.LossyScale();
    pose.scale = {s.x, s.y};
    const float r = pose.rotationDeg * kDegToRad;
    pose.axisX = {std::cos(r), std::sin(r)};
    return pose;
}
}  // namespace

Collider2D::Collider2D() : serial_(g_nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

Collider2D::~Collider2D() {
    if (physics_) physics_->Unregister(*this);
}

const std::string& Collider2D::Tag() const { return Owner().Tag(); }
bool Collider2D::CompareTag(std::string_view tag) const { return Owner().CompareTag(tag); }
bool Collider2D::TagContains(std::string_view part) const { return Owner().Tag().find(part) != std::string::npos; }

void Collider2D::OnEnable() { Engine::Current().Physics().Register(*this); }

void Collider2D::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

Shape2D Collider2D::WorldShape() const {
    bool current = shapeValid_;
    for (const SceneObject* o = &Owner(); o && current; o = o->Parent())
        current = o->GetTransform().ChangedAt() <= shapeAt_;
    if (!current) {
        shapeAt_ = Transform::Now();
        shape_ = ShapeAt(WorldPose());
        shapeValid_ = true;
    }
    return shape_;
}

// Every pass reads every collider's pose, so the common case (rotations about the view axis only)
// keeps just the planar part of the world matrix instead of composing full 3D matrices per level.
Pose2D Collider2D::WorldPose() const {
    const SceneObject* chain[kMaxFastDepth];
    int depth = 0;
    for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
        if (depth == kMaxFastDepth) return PoseFromTransform(GetTransform());
        chain[depth++] = o;
    }
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    Vec2 t;
    Pose2D pose;
    for (int i = depth - 1; i >= 0; --i) {
        const Transform& tr = chain[i]->GetTransform();
        const Vec3 e = tr.LocalEuler();
        // Tilts out of the plane need the full matrices.
        if (e.x != 0 || e.y != 0) return PoseFromTransform(GetTransform());
        const Vec3 p = tr.LocalPosition();
        const Vec3 s = tr.LocalScale();
        t = {m00 * p.x + m01 * p.y + t.x, m10 * p.x + m11 * p.y + t.y};
        pose.rotationDeg += e.z;
        pose.scale = {pose.scale.x * s.x, pose.scale.y * s.y};
        if (i == 0) break;  // the owner's own linear part only matters through the pose
        float c = 1, sn = 0;
        if (e.z != 0) {
            c = std::cos(e.z * kDegToRad);
            sn = std::sin(e.z * kDegToRad);
        }
        const float l00 = c * s.x, l01 = -sn * s.y, l10 = sn * s.x, l11 = c * s.y;
        const float n00 = m00 * l00 + m01 * l10, n01 = m00 * l01 + m01 * l11;
        const float n10 = m10 * l00 + m11 * l10, n11 = m10 * l01 + m11 * l11;
        m00 = n00; m01 = n01; m10 = n10; m11 = n11;
    }
    pose.position = t;
    if (pose.rotationDeg != 0) {
        const float r = pose.rotationDeg * kDegToRad;
        pose.axisX = {std::cos(r), std::sin(r)};
    }
    return pose;
}

}  // namespace engine
