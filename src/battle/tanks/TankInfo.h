#pragma once
// One tank unit's identity in a battle: its own copy of the kind's table row, its serial number
// (which keys buffs and debuffs) and its merge level. Shared by the body, its bullets and the
// debuffs it leaves, so that a merge is seen by all of them.
#include <cstdint>
#include <memory>

#include "data/TankBaseData.h"

class TankInfo {
public:
    TankBaseData tankBaseData;
    std::int32_t tankUniqIndex = 0;
    std::int32_t tankMergeLv = 0;  // 0 when bought; shown as level + 1
    std::uint8_t mainBulletIndex = 0;  // carried along when a boss changes the kind

    TankInfo() = default;
    TankInfo(const TankBaseData& baseData, std::int32_t uniqIndex);

    // The skill value of this unit (Utils::GetBuffValue) with this battle's reinforcements of its kind.
    float BuffValue() const;
};

using TankInfoPtr = std::shared_ptr<TankInfo>;
