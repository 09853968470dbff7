#pragma once
// Base of a tank's shot: the firing tank, the damage, the pool flag and the splash circle on the
// first child.
#include "battle/tanks/TankInfo.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine
class MyBulletRange;

class BulletBase : public engine::Component {
public:
    bool _isEnable = true;  // free in the pool
    TankInfoPtr _tankInfo;
    int _bulletDamage = 0;
    engine::Ref<MyBulletRange> _bulletRange;

    bool isEnable() const { return _isEnable; }
    int bulletDamage() const { return _bulletDamage; }

    virtual void InitCache();
    virtual void Shoot(engine::Transform* targetTrans, int bulletDamage, const TankInfoPtr& tankinfo) = 0;
};
