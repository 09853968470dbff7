#include "engine/Collider2D.h"

#include <array>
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
    const SceneObject& owner = Owner();
    const Transform& own = owner.GetTransform();
    bool above = false;  // a transform up the chain from the owner's changed
    bool turned = !shapeValid_ || own.TurnedAt() > shapeAt_;
    const bool ownMoved = !shapeValid_ || own.ChangedAt() > shapeAt_;
    for (const SceneObject* o = owner.Parent(); o && !turned; o = o->Parent()) {
        const Transform& t = o->GetTransform();
        above |= t.ChangedAt() > shapeAt_;
        turned |= t.TurnedAt() > shapeAt_;
    }
    if (ownMoved | above | turned) {
        // A chain that only moved keeps its world rotation and scale: its shape at the origin
        // is only moved again (no angle walk, no sine, no shape built). When only the owner
        // moved, the parent's world matrix kept from the last build places it.
        Vec2 position;
        if (turned) {
            Pose2D pose = WorldPose();
            position = pose.position;
            pose.position = {};
            local_ = ShapeAtOrigin(pose);
            KeepParent(own);
        } else if (above || !parentKept_) {
            position = own.Position().XY();
            KeepParent(own);
        } else {
            position = PlaceInParent(own.LocalPosition());
        }
        shape_ = local_.Translated(position);
        shapeAt_ = Transform::Now();
        shapeValid_ = true;
        shapeRemade_ = true;
    }
    return shape_;
}

void Collider2D::KeepParent(const Transform& own) const {
    const Transform* parent = own.Parent();
    parentKept_ = true;
    atRoot_ = parent == nullptr;
    if (atRoot_) return;
    const Affine& m = parent->WorldMatrix();
    parentRows_ = {m.m[0][0], m.m[0][1], m.m[0][2], m.t.x, m.m[1][0], m.m[1][1], m.m[1][2], m.t.y};
}

// As Transform::Position does it, term by term in the same order, so the result is the same.
Vec2 Collider2D::PlaceInParent(Vec3 local) const {
    if (atRoot_) return local.XY();
    const std::array<float, 8>& r = parentRows_;
    return {r[0] * local.x + r[1] * local.y + r[2] * local.z + r[3], r[4] * local.x + r[5] * local.y + r[6] * local.z + r[7]};
}

// The parents' world matrices are kept between calls, so a moving collider under still parents
// costs one matrix product and the walks for rotation and scale.
Pose2D Collider2D::WorldPose() const { return PoseFromTransform(GetTransform()); }

}  // namespace engine
