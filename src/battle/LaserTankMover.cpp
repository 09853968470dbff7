/*
 * Holds a target, its damage and tank info, with bDone false from SetMover until Hide sets it;
 * both routines finish without waiting.
 */
#include "battle/LaserTankMover.h"

#include "battle/EnemyTank.h"

void LaserTankMover::SetMover(EnemyTank* target, int damage, const TankInfoPtr& tankinfo) {
    _target = target;
    _damage = damage;
    _tankinfo = tankinfo;
    bDone = false;
}
void LaserTankMover::Hide() { bDone = true; }
engine::Routine LaserTankMover::CoTimer() { co_return; }
engine::Routine LaserTankMover::CoFollowtheWay() { co_return; }
