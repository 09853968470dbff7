#pragma once
// Body of the wind tank: the paced attack loop, and a tornado on a random road point every
// Skill_First seconds of unpaused battle, in range or not.
#include "battle/tanks/MyTank.h"

class WindTank : public MyTank {
public:
    void InitCache() override;
    void TankDead() override;
    void TankReady() override;
    engine::Routine CoAttack() override;

    engine::Routine CoSubAttack();

private:
    engine::RoutineId _coSubAttack;
};
