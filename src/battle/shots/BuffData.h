#pragma once
// One attack buff given by one buff tank to one tank on the grid.
#include <cstdint>

#include "data/TankTypes.h"
#include "engine/Ref.h"

class MyTank;

class BuffData {
public:
    BULLET_TYPE bulletType = BULLET_TYPE::BUFF_ATTACK;
    engine::Ref<MyTank> target;
    float buffValue = 0;  // a fraction: 0.2 = +20 %
    std::int32_t gradualValue = 0;

    BuffData() = default;
    BuffData(BULLET_TYPE type, MyTank* targetTank, float value, std::int32_t gradual);
};
