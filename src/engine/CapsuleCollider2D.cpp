#include "engine/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape2D CapsuleCollider2D::ShapeAtOrigin(const Pose2D& pose) const {
    const float w = std::fabs(size_.x * pose.scale.x), h = std::fabs(size_.y * pose.scale.y);
    const bool vertical = direction_ == Direction::Vertical;
    const float radius = (vertical ? w : h) * 0.5f;
    const float halfCore = std::max((vertical ? h : w) * 0.5f - radius, 0.0f);
    // The core runs along the owner's turned y (or x) axis through the offset point.
    const Vec2 along = vertical ? Vec2{-pose.axisX.y, pose.axisX.x} : pose.axisX;
    const Vec2 center = pose.Apply(Offset());
    return Shape2D::Capsule(center - along * halfCore, center + along * halfCore, radius);
}

}  // namespace engine
