#include "engine/Collider2D.h"

#include <atomic>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextSerial{1};

Pose2D PoseFromTransform(const Transform& tr) {
    Pose2D pose;
    pose.position = tr.Position().XY();
    pose.rotationDeg = tr.WorldRotationZ();
    const Vec3 s = tr.LossyScale();
    pose.scale = {s.x, s.y};
    if (pose.rotationDeg != 0) {
        const float r = pose.rotationDeg * kDegToRad;
        pose.axisX = {std::cos(r), std::sin(r)};
    }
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

const Shape2D& Collider2D::CurrentShape() const {
    bool moved = !shapeValid_, turned = !shapeValid_;
    for (const SceneObject* o = &Owner(); o && !turned; o = o->Parent()) {
        const Transform& t = o->GetTransform();
        moved |= t.ChangedAt() > shapeAt_;
        turned |= t.TurnedAt() > shapeAt_;
    }
    if (moved) {
        // A chain that only moved keeps its world rotation and scale: its shape at the origin
        // is only moved again (no angle walk, no sine, no shape built).
        Vec2 position;
        if (turned) {
            Pose2D pose = WorldPose();
            position = pose.position;
            pose.position = {};
            local_ = ShapeAtOrigin(pose);
        } else {
            position = GetTransform().Position().XY();
        }
        shape_ = local_.Translated(position);
        shapeAt_ = Transform::Now();
        shapeValid_ = true;
        shapeRemade_ = true;
    }
    return shape_;
}

// The parents' world matrices are kept between calls, so a moving collider under still parents
// costs one matrix product and the walks for rotation and scale.
Pose2D Collider2D::WorldPose() const { return PoseFromTransform(GetTransform()); }

}  // namespace engine
