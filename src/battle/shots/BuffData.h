#pragma once
// One attack buff given by one buff tank to one tank on the grid.
#include <cstdint>
#include <vector>

#include "data/TankTypes.h"
#include "engine/Ref.h"

class MyTank;

class BuffData {
public:
    BULLET_TYPE bulletType = BULLET_TYPE::BUFF_ATTACK;
    engine::Ref<MyTank> target;
    float buffValue = 0;  // a fraction: 0.2 = +20 %
    std::int32_t gradualValue = 0;
    std::vector<std::int64_t> EndTimeList;  // time stamps in ticks

    BuffData() = default;
    BuffData(BULLET_TYPE type, MyTank* targetTank, float value, std::int32_t gradual);

    // Appends now + addSecond and keeps the last five stamps.
    void SetFinishTime(float addSecond);
};
