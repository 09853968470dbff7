#pragma once
// One slot of the daily sale: the goods of its store row and drawn amount, their total price in
// gold (or free), and once bought the sold-out state until the next renewal.
#include "data/StoreData.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class ShopDailySaleItem : public engine::Component {
public:
    // Set by the template.
    engine::Ref<CustomUI::CommonButton> buyon;
    engine::Ref<engine::SceneObject> buyoff;
    engine::Ref<engine::SceneObject> freeOn;
    engine::Ref<engine::SceneObject> freeOff;
    engine::Ref<engine::SceneObject> priceIconOn;
    engine::Ref<engine::SceneObject> priceIconOff;
    engine::Ref<engine::SceneObject> goPriceOn;
    engine::Ref<engine::SceneObject> goPriceOff;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> text_count;
    engine::Ref<engine::Text> text_name;
    engine::Ref<engine::Text> text_priceOn;
    engine::Ref<engine::Text> text_priceOff;

    // Shows slot `index` (0 to 2) of the player's daily sale.
    void Init(int index);
    // Pays the slot's gold and grants it; not enough gold shows the lack-of-money message.
    void BuyItem();

    int Slot() const { return _index; }

private:
    bool _isInit = false;
    StoreData _data;
    int _count = 0;
    int _index = 0;
};
