/*
 * Stores the given buff values as they are, without checking them.
 */
#include "battle/shots/BuffData.h"

#include "battle/tanks/MyTank.h"

BuffData::BuffData(BULLET_TYPE type, MyTank* targetTank, float value, std::int32_t gradual)
    : bulletType(type), target(targetTank), buffValue(value), gradualValue(gradual) {}
