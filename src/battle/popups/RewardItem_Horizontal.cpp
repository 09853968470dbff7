/*
 * Fills one reward line from a kind and an amount. Awake looks up the text and the icon by child
 * name, and SetReward then writes to whichever of the two was found.
 */
#include "battle/popups/RewardItem_Horizontal.h"

#include <string>

#include "engine/AtlasSprite.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Utils.h"

void RewardItem_Horizontal::Awake() {
    if (engine::SceneObject* amount = Owner().FindChild(kAmountName)) _amount = amount->GetComponent<engine::Text>();
    if (engine::SceneObject* icon = Owner().FindChild(kIconName)) _itemimage = icon->GetComponent<engine::Image>();
}

void RewardItem_Horizontal::SetReward(ConstValue::ITEM_TYPE moneyType, std::int64_t amount) {
    if (_amount) {
        // A negative amount carries its own sign; it is not written twice.
        std::string digits = CustomUtils::Utils::GetCommaFormat(amount);
        // The sign is put in front separately, so -1500 loses its own minus here and is shown as
        // -1,500, not --1,500.
        if (digits.front() == '-') digits.erase(0, 1);
        _amount->SetText((amount > 0 ? "+" : "-") + digits);
    }
    if (!_itemimage) return;
    switch (moneyType) {
        case ConstValue::ITEM_TYPE::GOLD: _itemimage->SetSprite({"CommonUIAtlas", "common_icon_gold"}); break;
        case ConstValue::ITEM_TYPE::REDJAM: _itemimage->SetSprite({"CommonUIAtlas", "common_icon_gem"}); break;
        default: break;
    }
}
