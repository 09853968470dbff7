/*
 * Fires one bullet at the current target.
 */
#include "battle/tanks/RocketTank.h"

#include "battle/enemies/EnemyTank.h"
#include "battle/shots/MyBullet.h"

void RocketTank::ShootBullet() {
    EnemyTank* target = _targetTank.Get();
    // Checked before requesting a bullet, so none is taken without a target.
    if (!target || !_tankInfo) return;
    MyBullet* bullet = GetNextBullet();
    if (!bullet) return;
    bullet->Shoot(&target->GetTransform(), DistanceDamage(), _tankInfo);
}
