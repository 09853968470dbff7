#include "battle/tanks/Dualtank.h"

#include "engine/Animator.h"

using namespace engine;

void Dualtank::TankDead() {
    StopRoutine(_coAttackSpeedTimer);
    MyTank::TankDead();
}

void Dualtank::TankReady() {
    MyTank::TankReady();
    SetAniTimeScale(1);
    if (_tankInfo && _tankInfo->tankBaseData.bulletTypeA == BULLET_TYPE::ATTACKSPEED) {
        StartAttack();
        StopRoutine(_coAttackSpeedTimer);
        _coAttackSpeedTimer = StartRoutine(CoAttackSpeedTimer());
    }
}

void Dualtank::SetAniTimeScale(float scaleVal) {
    animTimeScale = scaleVal;
    if (Animator* ani = charAni.Get()) ani->speed = scaleVal;
}

Routine Dualtank::CoAttackSpeedTimer() {
    // Unlike the bolt tank, the counts start again with every timer.
    float waitTime = 0;
    float skillTime = 0;
    co_await CoSpeedBoost(waitTime, skillTime);
}
