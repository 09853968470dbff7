#pragma once
// Base of the 2D trigger colliders: a shape placed by the owner's transform (position, z rotation,
// lossy scale) plus an offset. Enabled colliders on active objects take part in the engine's
// Physics2D queries and contacts; the creation serial orders every query result.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Shape2D.h"

namespace engine {

class Physics2D;

// Where a collider's owner sits in the world, reduced to the plane.
struct Pose2D {
    Vec2 position;
    float rotationDeg = 0;
    Vec2 scale{1, 1};
    Vec2 axisX{1, 0};  // unit x axis after the rotation
    Vec2 Rotate(Vec2 v) const { return {axisX.x * v.x - axisX.y * v.y, axisX.y * v.x + axisX.x * v.y}; }
    // A local point of the owner (scaled, then rotated, then moved).
    Vec2 Apply(Vec2 local) const { return position + Rotate({local.x * scale.x, local.y * scale.y}); }
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset) {
        offset_ = offset;
        ShapeChanged();
    }

    // Every collider acts as a trigger; queries can still leave triggers out by their filter.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // The owner's tag.
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;
    bool TagContains(std::string_view part) const;

    // Unique over the run, in order of construction.
    std::uint64_t Serial() const { return serial_; }
    // True while registered with a Physics2D (enabled on an active object).
    bool Registered() const { return physics_ != nullptr; }

    Pose2D WorldPose() const;
    // Kept from the last call while neither the collider nor a transform up its chain changed;
    // when only positions changed, the world rotation and scale are kept too.
    Shape2D WorldShape() const { return CurrentShape(); }
    // The kept shape itself, brought up to date; valid until the collider or its chain changes.
    const Shape2D& CurrentShape() const;
    Aabb2 WorldBounds() const { return WorldShape().Bounds(); }
    // Built with the owner at the world origin and then moved to the pose's position, so that a
    // collider whose chain only moved needs no new build and still matches this exactly.
    Shape2D ShapeAt(const Pose2D& pose) const {
        Pose2D atOrigin = pose;
        atOrigin.position = {};
        return ShapeAtOrigin(atOrigin).Translated(pose.position);
    }

protected:
    // The shape for a pose at the world origin.
    virtual Shape2D ShapeAtOrigin(const Pose2D& pose) const = 0;
    // Subclasses call this when a setting of their shape changes.
    void ShapeChanged() { shapeValid_ = false; }
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics2D;

    void KeepParent(const Transform& own) const;
    Vec2 PlaceInParent(Vec3 local) const;  // the owner's world position from its local one

    // The shape cache first, beside the owner pointer: every pass reads them.
    mutable bool shapeValid_ = false;
    mutable bool shapeRemade_ = true;  // since the last contact pass
    mutable std::uint64_t shapeAt_ = 0;
    mutable Shape2D shape_;
    mutable Shape2D local_;  // shape_ with the owner at the world origin, moved into place
    // The x and y rows of the parent's world matrix at the last build (none at the root), which
    // hold while nothing up the chain from the owner changes.
    mutable std::array<float, 8> parentRows_{};
    mutable bool parentKept_ = false, atRoot_ = false;
    Vec2 offset_;
    bool isTrigger_ = true;
    std::uint64_t serial_;
    Physics2D* physics_ = nullptr;
    // The contact pass this collider last took part in (0: none since it was registered), and
    // with which layer filter.
    std::uint64_t contactPass_ = 0;
    std::uint32_t contactCategory_ = 0, contactMask_ = 0;
};

}  // namespace engine
