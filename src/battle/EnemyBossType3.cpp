/*
 * Copies a TankInfo into a new shared object, so assigning the copy's fields leaves originData
 * unchanged.
 */
#include "battle/EnemyBossType3.h"

void EnemyBossType3::UseBossSkill() {}
engine::Routine EnemyBossType3::CoDelayAttack() { co_return; }
TankInfoPtr EnemyBossType3::GetTankinfo(const TankInfo& originData) { return std::make_shared<TankInfo>(originData); }
void EnemyBossType3::SetMove() {}
