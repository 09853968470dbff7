/*
 * The delay routine of this boss completes without waiting.
 */
#include "battle/EnemyBossType4.h"

void EnemyBossType4::UseBossSkill() {}
engine::Routine EnemyBossType4::CoDelayAttack() { co_return; }
