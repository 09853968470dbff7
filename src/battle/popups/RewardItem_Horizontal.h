#pragma once
// One reward line of the level-up popup: an icon and a signed amount ("+300").
#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "core/ConstValue.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class RewardItem_Horizontal : public engine::Component {
public:
    static constexpr const char* kAmountName = "REWORD";
    static constexpr const char* kIconName = "rewardIcon";

    // Gold and gems show their own icon; any other kind keeps the template's picture.
    void SetReward(ConstValue::ITEM_TYPE moneyType, std::int64_t amount);

    engine::Text* AmountText() const { return _amount.Get(); }
    engine::Image* ItemImage() const { return _itemimage.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<engine::Text> _amount;
    engine::Ref<engine::Image> _itemimage;
};
