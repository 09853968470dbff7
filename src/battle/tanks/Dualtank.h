#pragma once
// Body of the dual tank: the speed boost of the bolt tank, with its timer counts restarting with
// the timer.
#include "battle/tanks/SpeedBoostTank.h"

class Dualtank : public SpeedBoostTank {
public:
    void TankReady() override;

    engine::Routine CoAttackSpeedTimer() override;
};
