/*
 * Keeps the target, boss index and attack type handed over for one boss attack. _bEnable is false
 * from SetBossAttack until Hide sets it to true.
 */
#include "battle/BossAttack.h"

#include "battle/TankBlock.h"

void BossAttack::SetBossAttack(TankBlock* inTarget, int bossUniqindex, BOSS_ATTACK_TYPE inAttackType,
                               engine::Transform* /*finishRoot*/, bool /*bImmediately*/) {
    _bEnable = false;
    _target = inTarget;
    _bossUniqIndex = bossUniqindex;
    _attacktype = inAttackType;
}

void BossAttack::Hide() { _bEnable = true; }

void BossAttack::OnTriggerEnter(engine::Collider2D& /*other*/) {}

engine::Routine BossAttack::CoAttackTartget() { co_return; }
