#pragma once
// What the bolt and dual tanks share: the speed boost of the ATTACKSPEED kinds, the timer routine
// that runs it (stopped when the tank dies) and the animation time scale.
#include "battle/tanks/MyTank.h"

class SpeedBoostTank : public MyTank {
public:
    float animTimeScale = 1;

    void TankDead() override;
    void SetAniTimeScale(float scaleVal) override;

    // The kind's own timer: each keeps its counts in its own way.
    virtual engine::Routine CoAttackSpeedTimer() = 0;

protected:
    // The kind's bullet type is ATTACKSPEED.
    bool IsSpeedBoostKind() const;
    void StopAttackSpeedTimer();
    // Stops a running timer and starts CoAttackSpeedTimer.
    void StartAttackSpeedTimer();
    // Every 10 s of unpaused battle a third of the interval for the boost time. The counts belong to
    // the caller.
    engine::Routine CoSpeedBoost(float& waitTime, float& skillTime);

private:
    engine::RoutineId _coAttackSpeedTimer;
};
