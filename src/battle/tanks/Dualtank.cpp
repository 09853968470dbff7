#include "battle/tanks/Dualtank.h"

using namespace engine;

void Dualtank::TankReady() {
    MyTank::TankReady();
    SetAniTimeScale(1);
    if (IsSpeedBoostKind()) {
        StartAttack();
        StartAttackSpeedTimer();
    }
}

Routine Dualtank::CoAttackSpeedTimer() {
    // Unlike the bolt tank, the counts start again with every timer.
    float waitTime = 0;
    float skillTime = 0;
    co_await CoSpeedBoost(waitTime, skillTime);
}
