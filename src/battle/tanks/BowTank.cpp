/*
 * Raises damage with each further shot: ShootBullet counts shots up to 4, and the count returns to
 * 0 when the tank gets ready or is left without a target.
 */
#include "battle/tanks/BowTank.h"

#include <algorithm>

#include "battle/enemies/EnemyTank.h"
#include "battle/shots/MyBullet.h"

void BowTank::InitCache() {
    MyTank::InitCache();
    _targetAttackCount = 0;
}

void BowTank::TankReady() {
    _targetAttackCount = 0;
    MyTank::TankReady();
}

void BowTank::ShootBullet() {
    EnemyTank* target = _targetTank.Get();
    if (!target || !_tankInfo) return;
    MyBullet* bullet = GetNextBullet();
    if (!bullet) return;
    if (_tankInfo->tankBaseData.bulletTypeA == BULLET_TYPE::REPEAT_ATTACK) {
        // With attack damage 50 and a BuffValue of 10, shots deal 50, 60, 70, 80, then 90 from the
        // fifth on.
        const int extra =
            _targetAttackCount > 0 ? static_cast<int>(_tankInfo->BuffValue() * static_cast<float>(_targetAttackCount)) : 0;
        _targetAttackCount = std::min(_targetAttackCount + 1, 4);
        bullet->Shoot(&target->GetTransform(), _attackDamage + extra, _tankInfo);
    }
    SetTankDirection();
}

void BowTank::GetAttackTaget(EnemyTank* enemyTank, bool bFar) {
    MyTank::GetAttackTaget(enemyTank, bFar);
    if (!_targetTank) _targetAttackCount = 0;
}
