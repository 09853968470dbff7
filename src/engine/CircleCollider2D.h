#pragma once
// Circle trigger: a radius about the offset, scaled by the larger of the owner's x and y scale.
#include "engine/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : radius_(radius) {}

    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }

private:
    Shape2D ShapeAtOrigin(const Pose2D& pose) const override;

    float radius_;
};

}  // namespace engine
