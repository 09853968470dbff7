#pragma once
// One entry of a reward list: what kind of item, which tank (for pieces) and how many.
#include <cstdint>

#include "core/ConstValue.h"

class RewardItem {
public:
    ConstValue::ITEM_TYPE type = ConstValue::ITEM_TYPE::GOLD;
    int tankType = -1;   // tank table index, for pieces and tanks
    std::int64_t value = 0;
    std::int64_t valueMax = 0;
    int starIndex = -1;

    RewardItem() = default;
    RewardItem(ConstValue::ITEM_TYPE type_, int tankType_, std::int64_t value_)
        : type(type_), tankType(tankType_), value(value_) {}

    bool operator==(const RewardItem&) const = default;
};
