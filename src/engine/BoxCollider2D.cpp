/*
 * Builds the collider's box from its pose; fabs keeps the half sizes from going negative under
 * mirrored scales.
 */
#include "engine/BoxCollider2D.h"

#include <cmath>

namespace engine {

Shape2D BoxCollider2D::ShapeAtOrigin(const Pose2D& pose) const {
    const Vec2 half{std::fabs(size_.x * pose.scale.x) * 0.5f, std::fabs(size_.y * pose.scale.y) * 0.5f};
    return Shape2D::Box(pose.Apply(Offset()), half, pose.axisX);
}

}  // namespace engine
