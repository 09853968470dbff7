#pragma once
// Body of the poison tank: a paced loop that checks and searches half-way through each cycle.
#include "battle/tanks/MyTank.h"

class PoisionTank : public MyTank {
public:
    engine::Routine CoAttack() override;
};
