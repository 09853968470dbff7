#pragma once
// Body of the bolt tank: every 10 s of unpaused battle it attacks three times as fast for its boost
// time. Its timer counts keep across TankReady calls.
#include "battle/tanks/SpeedBoostTank.h"

class BoltTank : public SpeedBoostTank {
public:
    float waitTime = 0;
    float skillTime = 0;

    void InitTank(TankInfoPtr IntankInfo) override;
    void TankReady() override;

    engine::Routine CoAttackSpeedTimer() override;
};
