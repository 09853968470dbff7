#include "battle/TankInfo.h"

#include "ui/Utils.h"

TankInfo::TankInfo(const TankBaseData& baseData, std::int32_t uniqIndex)
    : tankBaseData(baseData), tankUniqIndex(uniqIndex) {}

float TankInfo::BuffValue() const {
    // TODO(battle-tanks): add this battle's reinforcements once GameController publishes them.
    return Utils::GetBuffValue(tankBaseData, tankMergeLv, 0);
}
