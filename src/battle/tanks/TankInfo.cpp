/*
 * Combines the kind's row, the merge level and the battle's reinforcements at each call, so a
 * merge shows at once; without a controller reinforcement counts as 0.
 */
#include "battle/tanks/TankInfo.h"

#include "battle/GameController.h"
#include "battle/UtilsBuff.h"

TankInfo::TankInfo(const TankBaseData& baseData, std::int32_t uniqIndex)
    : tankBaseData(baseData), tankUniqIndex(uniqIndex) {}

float TankInfo::BuffValue() const {
    const int reinforce =
        GameController::instance ? GameController::instance->GetTankReinforceValue(tankBaseData.tankindex) : 0;
    return CustomUtils::Utils::GetBuffValue(tankBaseData, tankMergeLv, reinforce);
}
