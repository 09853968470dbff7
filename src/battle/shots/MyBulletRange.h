#pragma once
// The splash circle carried by every bullet (its first child): hits every monster around the
// point of impact unless a barrier block stands inside it.
#include "battle/tanks/TankInfo.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class Image;
}  // namespace engine

class MyBulletRange : public engine::Component {
public:
    engine::Ref<engine::CircleCollider2D> _circleRange;
    int _damage = 0;
    TankInfoPtr _tankinfo;

    void AttackEnemy(const TankInfoPtr& tankinfo, int damage);

    void OnTriggerEnter(engine::Collider2D& other) override;

protected:
    void Awake() override;
};
