#pragma once
// Body of the bow tank: consecutive shots at one target deal more and more (up to the fifth).
#include <cstdint>

#include "battle/tanks/MyTank.h"

class BowTank : public MyTank {
public:
    std::int32_t _targetAttackCount = 0;

    void InitCache() override;
    void TankReady() override;
    void ShootBullet() override;
    void GetAttackTaget(EnemyTank* enemyTank, bool bFar) override;
};
