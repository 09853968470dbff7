#pragma once
// Position, rotation (Euler degrees), scale and, for UI elements, size and pivot of one scene object.
// World values follow the parent chain.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class SceneObject;

// Affine 3D transform: a 3x3 linear part and a translation.
struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;
    Vec3 Apply(Vec3 p) const;
    Vec3 ApplyVector(Vec3 v) const;
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    static Affine Compose(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& Owner() const { return owner_; }
    Transform* Parent() const;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkMoved();
    }
    Vec3 LocalEuler() const { return localEuler_; }
    void SetLocalEuler(Vec3 e) {
        localEuler_ = e;
        MarkChanged();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        MarkChanged();
    }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    // World rotation about the view axis: the sum of the z angles up the chain.
    float WorldRotationZ() const;
    void SetWorldRotationZ(float degrees);
    Vec3 LossyScale() const;

    // Size and pivot of a UI rectangle, in the parent's units; the pivot is 0..1 across the rectangle.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }

    Affine LocalMatrix() const { return Affine::Compose(localPosition_, localEuler_, localScale_); }
    // Kept from the last call while no transform up the chain has changed.
    const Affine& WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }

    void Translate(Vec3 delta) {
        localPosition_ += delta;
        MarkMoved();
    }

    // When the position, rotation, scale or parent last changed, on one clock shared by every
    // transform: what was worked out from a transform chain at Now() still holds while no
    // transform of the chain has changed after it.
    std::uint64_t ChangedAt() const { return changedAt_; }
    // As ChangedAt, leaving out changes of the local position: what depends only on the world
    // rotation and scale still holds while no transform of the chain has changed after it.
    std::uint64_t TurnedAt() const { return turnedAt_; }
    static std::uint64_t Now() { return clock_; }
    void MarkChanged() { changedAt_ = turnedAt_ = ++clock_; }
    void MarkMoved() { changedAt_ = ++clock_; }

private:
    static inline std::uint64_t clock_ = 0;  // transforms belong to the main thread

    // The change stamps and local values first: the checks up a chain read only these.
    SceneObject& owner_;
    std::uint64_t changedAt_ = 0;
    std::uint64_t turnedAt_ = 0;
    mutable std::uint64_t worldAt_ = 0;
    mutable bool worldValid_ = false;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Affine world_;
};

}  // namespace engine
