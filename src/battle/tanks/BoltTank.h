#pragma once
// Body of the bolt tank: every 10 s of unpaused battle it attacks three times as fast for its boost
// time. Its timer counts keep across TankReady calls.
#include "battle/tanks/MyTank.h"

class BoltTank : public MyTank {
public:
    float waitTime = 0;
    float skillTime = 0;
    float animTimeScale = 1;

    void InitTank(TankInfoPtr IntankInfo) override;
    void TankDead() override;
    void TankReady() override;
    void SetAniTimeScale(float scaleVal) override;

    engine::Routine CoAttackSpeedTimer();

private:
    engine::RoutineId _coAttackSpeedTimer;
};
