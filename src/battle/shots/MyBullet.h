#pragma once
// A tank's pooled shot: an ordinary shot that flies to its target (with its kind's extras), a mine
// thrown onto the road, a tornado standing on the road, or a laser beam whose end runs backwards
// along the road. It returns to the grid's bullet area when it hides.
#include <functional>
#include <string>
#include <vector>

#include "battle/shots/BulletBase.h"
#include "engine/Math.h"

namespace engine {
class Atlas;
class CapsuleCollider2D;
class Image;
class SceneObject;
}  // namespace engine
class EnemyTank;
class LaserTankMover;

class MyBullet : public BulletBase {
public:
    std::function<void(MyBullet*)> del_Hide = [](MyBullet*) {};
    std::function<void(MyBullet*)> del_Hide2 = [](MyBullet*) {};

    engine::Ref<engine::SceneObject> _targetTrans;  // the target monster's object
    engine::Vec3 _targetPosition;
    engine::Ref<engine::SceneObject> _laserMoverObj;
    engine::Ref<engine::SceneObject> _subAttackEffect;
    bool bSubAttack = false;
    engine::Ref<engine::SceneObject> _obj_LaserTarget;
    engine::Ref<engine::SceneObject> _laserEffect;  // scene data
    bool _bHide = false;
    static constexpr double wfs = 0.1;
    std::string bulletAtlas = "Bullets";  // scene data: the atlas of the "bullet_{0}" pictures
    // The picture's size (the sprites carry no rectangle of their own): large enough to follow
    // against a busy road. Drawing only: the trigger has its own size.
    static constexpr engine::Vec2 SPRITE_SIZE{44, 44};
    // A laser beam's drawn width, and its picture (not the kind's shot: a beam, stretched).
    static constexpr float BEAM_WIDTH = 36;
    static constexpr const char* BEAM_ATLAS = "Battle";
    static constexpr const char* BEAM_SPRITE = "laser_beam";
    std::vector<engine::Ref<engine::SceneObject>> hitBlockList;
    engine::Ref<engine::SceneObject> _enemyParents;

    void InitBullet();
    void InitCache() override;
    void Shoot(engine::Transform* targetTrans, int bulletDamage, const TankInfoPtr& tankinfo) override;
    void PlacedMine(engine::Vec3 targetPosition, int bulletDamage, const TankInfoPtr& tankinfo);
    void SubAttack(engine::Vec3 targetPosition, int bulletDamage, const TankInfoPtr& tankinfo);
    void Hide();

    LaserTankMover* laserMover() const;

    void OnTriggerEnter(engine::Collider2D& other) override;

private:
    void CommonSetting(int bulletDamage, const TankInfoPtr& tankinfo, bool subBullet);
    void CheckEnemy(engine::SceneObject& other);
    void CommonHit(EnemyTank& unit);
    void PlayFireSound(const std::string& name);
    void FindParts();

    engine::Routine CoFire();
    engine::Routine CoPlacedMine();
    engine::Routine CoPlacedTornado();
    engine::Routine CoSearchLaserTarget();

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::CapsuleCollider2D> _capsule;
    engine::RoutineId _coFire;
    engine::RoutineId _coPlacedMine;
    engine::RoutineId _coPlacedTornado;
    engine::RoutineId _coSearchLaserTarget;
};
