#pragma once
// Body of the dual tank: the speed boost of the bolt tank, with its timer counts restarting with
// the timer.
#include "battle/tanks/MyTank.h"

class Dualtank : public MyTank {
public:
    bool bSkill = false;
    float animTimeScale = 1;

    void TankDead() override;
    void TankReady() override;
    void SetAniTimeScale(float scaleVal) override;

    engine::Routine CoAttackSpeedTimer();

private:
    engine::RoutineId _coAttackSpeedTimer;
};
