#pragma once
// Body of the wood tank: the farther the target, the harder the hit; it turns to the target.
#include "battle/tanks/MyTank.h"

class WoodTank : public MyTank {
public:
    void ShootBullet() override;
};
