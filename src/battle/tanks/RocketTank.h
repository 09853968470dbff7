#pragma once
// Body of the rocket tank: the farther the target, the harder the hit; it never turns.
#include "battle/tanks/MyTank.h"

class RocketTank : public MyTank {
public:
    void ShootBullet() override;
};
