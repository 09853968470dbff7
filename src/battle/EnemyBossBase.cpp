/*
 * Passes a boss's setup straight to EnemyTank, so its hit points are worked out as for an ordinary
 * monster. ChooseTargets gives false and TakeProjectile gives null here, so callers have to cope
 * with both.
 */
#include "battle/EnemyBossBase.h"

#include "battle/BoomParticle.h"
#include "battle/BossAttack.h"
#include "battle/TankBlock.h"

void EnemyBossBase::InitTank(TankInfoPtr tankinfo) { EnemyTank::InitTank(tankinfo); }
void EnemyBossBase::SetTankData(const MonsterData& monsterInfo, int level, int chapterNum) { EnemyTank::SetTankData(monsterInfo, level, chapterNum); }
void EnemyBossBase::HideEnemy() {}
void EnemyBossBase::UseBossSkill() {}
engine::Routine EnemyBossBase::CoDelayAttack() { co_return; }
engine::Routine EnemyBossBase::CoBossSkill() { co_return; }
bool EnemyBossBase::ChooseTargets(bool) { return false; }
void EnemyBossBase::SetBossEffect(bool) {}
void EnemyBossBase::SetStartEffect(bool) {}
void EnemyBossBase::StartDelayAttack() {}
BossAttack* EnemyBossBase::TakeProjectile() { return nullptr; }
