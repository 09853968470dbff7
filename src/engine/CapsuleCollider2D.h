#pragma once
// Capsule trigger: a rectangle of the given size with round ends. A vertical capsule's ends are
// half-circles of the width, a horizontal one's of the height; when the across size is the longer
// one the capsule is a circle of that diameter.
#include "engine/Collider2D.h"

namespace engine {

class CapsuleCollider2D final : public Collider2D {
public:
    enum class Direction : unsigned char { Vertical, Horizontal };

    explicit CapsuleCollider2D(Vec2 size = {0.5f, 1}, Direction direction = Direction::Vertical)
        : size_(size), direction_(direction) {}

    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) {
        size_ = size;
        ShapeChanged();
    }
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction) {
        direction_ = direction;
        ShapeChanged();
    }

private:
    Shape2D ShapeAtOrigin(const Pose2D& pose) const override;

    Vec2 size_;
    Direction direction_;
};

}  // namespace engine
