#include "battle/tanks/BoltTank.h"

#include "engine/Animator.h"
#include "engine/Time.h"
#include "player/InvenData.h"
#include "player/SaveData.h"

using namespace engine;

void BoltTank::InitTank(TankInfoPtr IntankInfo) {
    MyTank::InitTank(std::move(IntankInfo));
    waitTime = 0;
    skillTime = 0;
}

void BoltTank::TankDead() {
    StopRoutine(_coAttackSpeedTimer);
    MyTank::TankDead();
}

void BoltTank::TankReady() {
    StopRoutine(_coAttackSpeedTimer);
    SetAniTimeScale(1);
    MyTank::TankReady();
    if (_tankInfo && _tankInfo->tankBaseData.bulletTypeA == BULLET_TYPE::ATTACKSPEED)
        _coAttackSpeedTimer = StartRoutine(CoAttackSpeedTimer());
}

void BoltTank::SetAniTimeScale(float scaleVal) {
    animTimeScale = scaleVal;
    if (Animator* ani = charAni.Get()) ani->speed = scaleVal;
}

Routine BoltTank::CoAttackSpeedTimer() {
    co_await CoSpeedBoost(waitTime, skillTime);
}
