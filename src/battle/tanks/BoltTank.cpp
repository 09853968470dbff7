/*
 * Stops the boost timer at each TankReady and restarts it for boost kinds from the counts reached,
 * which InitTank zeroes.
 */
#include "battle/tanks/BoltTank.h"

using namespace engine;

void BoltTank::InitTank(TankInfoPtr IntankInfo) {
    MyTank::InitTank(std::move(IntankInfo));
    waitTime = 0;
    skillTime = 0;
}

void BoltTank::TankReady() {
    StopAttackSpeedTimer();
    SetAniTimeScale(1);
    MyTank::TankReady();
    if (IsSpeedBoostKind()) StartAttackSpeedTimer();
}

Routine BoltTank::CoAttackSpeedTimer() {
    co_await CoSpeedBoost(waitTime, skillTime);
}
