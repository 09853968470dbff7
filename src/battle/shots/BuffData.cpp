#include "battle/shots/BuffData.h"

#include "battle/tanks/MyTank.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"

BuffData::BuffData(BULLET_TYPE type, MyTank* targetTank, float value, std::int32_t gradual)
    : bulletType(type), target(targetTank), buffValue(value), gradualValue(gradual) {}

void BuffData::SetFinishTime(float addSecond) {
    EndTimeList.push_back(ServerClock::Shared().Now() + TimeTicks::FromSeconds(addSecond));
    constexpr std::size_t kKeep = 5;
    if (EndTimeList.size() > kKeep) EndTimeList.erase(EndTimeList.begin(), EndTimeList.end() - kKeep);
}
