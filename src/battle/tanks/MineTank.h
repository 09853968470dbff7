#pragma once
// Body of the mine layer: lays a mine on a random road point every interval, in range or not, and
// keeps at most MAX_MINE of them on the road.
#include <cstdint>
#include <vector>

#include "battle/tanks/MyTank.h"

class MineTank : public MyTank {
public:
    std::int32_t MAX_MINE = 10;
    std::vector<engine::Ref<MyBullet>> mineList;

    void InitTank(TankInfoPtr IntankInfo) override;
    MyBullet* GetNextBullet() override;
    void ShootBullet() override;
    engine::Routine CoAttack() override;
    engine::Routine CoTankAttackAnim() override;

    void HideBullet(MyBullet* hideBullet);
};
