/*
 * Fires one shot at the current target, and does nothing without a target, tank info or a bullet.
 */
#include "battle/WoodTank.h"

#include "battle/EnemyTank.h"
#include "battle/MyBullet.h"

void WoodTank::ShootBullet() {
    EnemyTank* target = _targetTank.Get();
    if (!target || !_tankInfo) return;
    MyBullet* bullet = GetNextBullet();
    if (!bullet) return;
    bullet->Shoot(&target->GetTransform(), DistanceDamage(), _tankInfo);
    // Reached only after a shot, so a failed attempt leaves the facing alone.
    SetTankDirection();
}
