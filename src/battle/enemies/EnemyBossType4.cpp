/*
 * The attack routine waits a second, hands this boss to GameController for the block skill,
 * broadcasts buff info a frame later, and two seconds after that restores normal speed.
 */
#include "battle/enemies/EnemyBossType4.h"

#include "battle/GameController.h"
#include "battle/tanks/MyTankController.h"

void EnemyBossType4::UseBossSkill() { StartDelayAttack(); }

engine::Routine EnemyBossType4::CoDelayAttack() {
    co_await engine::Seconds{1.0};
    if (GameController* game = GameController::instance.Get()) game->ShowBossBlockSkill(this);
    co_await engine::NextFrame{};
    if (MyTankController* grid = MyTankController::instance.Get()) grid->BroadcastBuffInfo();
    co_await engine::Seconds{2.0};
    bStopOnWay = false;
    SetMoveSpeed(false);
    SetStartEffect(false);
    SetBossEffect(false);
}
