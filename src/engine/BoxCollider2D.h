#pragma once
// Box trigger: a rectangle of the given size centred on the offset, turned with the owner.
#include "engine/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}) : size_(size) {}

    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) {
        size_ = size;
        ShapeChanged();
    }

private:
    Shape2D ShapeAtOrigin(const Pose2D& pose) const override;

    Vec2 size_;
};

}  // namespace engine
