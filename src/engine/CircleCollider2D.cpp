/*
 * Turns a pose into a circle; absolute scales let a mirrored owner, say (-3, 2), triple the
 * radius.
 */
#include "engine/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape2D CircleCollider2D::ShapeAtOrigin(const Pose2D& pose) const {
    const float scale = std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.y));
    return Shape2D::Circle(pose.Apply(Offset()), radius_ * scale);
}

}  // namespace engine
