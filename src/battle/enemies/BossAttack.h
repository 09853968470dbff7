#pragma once
// One projectile a boss throws at a tank block: jelly or a rock. It flies from its parent to the
// block and applies the attack through the grid when it touches its own target.
#include <vector>

#include "engine/AtlasSprite.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine
class TankBlock;

class BossAttack : public engine::Component {
public:
    enum class BOSS_ATTACK_TYPE { E_NONE = 0, E_JELLY = 1, E_FALLEN_ROCK = 2, E_CHANGE = 3, E_BLOCK = 4 };

    engine::Ref<TankBlock> _target;
    BOSS_ATTACK_TYPE _attacktype = BOSS_ATTACK_TYPE::E_NONE;
    bool _bEnable = true;
    int _bossUniqIndex = 0;
    std::vector<engine::AtlasSprite> _bulletSprite;  // 0 jelly, 1 rock

    bool bEnable() const { return _bEnable; }

    void SetBossAttack(TankBlock* inTarget, int bossUniqindex, BOSS_ATTACK_TYPE inAttackType,
                       engine::Transform* finishRoot, bool bImmediately);
    void Hide();

    void OnTriggerEnter(engine::Collider2D& other) override;

private:
    engine::Routine CoAttackTartget();

    engine::RoutineId _coAttackTarget;
};
