/*
 * Draws one slot of the daily sale and sells it for gold. Init serves as both set-up and refresh:
 * it wires the button once, then reads the slot from the shop record and keeps the product row and
 * amount that BuyItem later charges by. A sale is marked in the record, so the slot stays sold
 * when it is drawn again, until Popup_Shop rolls a new product into it.
 */
#include "lobby/shop/ShopDailySaleItem.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/shop/ShopMessage.h"
#include "player/BaseData.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "ui/CommonButton.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using SALE = ConstValue::SHOP_SALE_TYPE;

void ShopDailySaleItem::Init(int index) {
    _index = index;
    if (!_isInit) {
        _isInit = true;
        engine::Ref<ShopDailySaleItem> self(this);
        if (buyon)
            buyon->InitButton([self] {
                if (self) self->BuyItem();
            });
    }
    const ShopData* shop = SaveData::shopData.get();
    const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
    if (!shop || !tables) return;
    const auto i = static_cast<std::size_t>(index);
    const StoreData* row = tables->dic_StoreData.Find(shop->shopDailyIndex[i]);
    // An index missing from the table gives an empty StoreData, so the previous product does not
    // linger in the slot.
    _data = row ? *row : StoreData{};
    _count = shop->shopDailyCount[i];
    if (text_count) text_count->SetText(Utils::GetCommaFormat(_count));

    const bool bought = shop->shopDailyBuy[i] != 0;
    if (buyon) buyon->Owner().SetActive(!bought);
    Utils::SetShown(buyoff.Get(), bought);

    // A price of zero or less counts as free. The on and off parts are switched together, so the
    // slot looks right both before and after the sale.
    const bool free = _data.price <= 0;
    Utils::SetShown(freeOn.Get(), free);
    Utils::SetShown(freeOff.Get(), free);
    Utils::SetShown(priceIconOn.Get(), !free);
    Utils::SetShown(priceIconOff.Get(), !free);
    Utils::SetShown(goPriceOn.Get(), !free);
    Utils::SetShown(goPriceOff.Get(), !free);
    // The row's price is for one unit: a price of 20 and an amount of 5 show 100.
    const std::string price = Utils::GetBalanceString(std::to_string(_data.price * _count));
    if (text_priceOn) text_priceOn->SetText(price);
    if (text_priceOff) text_priceOff->SetText(price);

    std::string name;
    std::string sprite;
    switch (static_cast<SALE>(_data.saleType)) {
        case SALE::GEM:
            name = Utils::GetLocalizeValue(E_LocalizeKey::Gem);
            sprite = "common_icon_store_gem1";
            break;
        case SALE::GOLD:
            name = Utils::GetLocalizeValue(E_LocalizeKey::Gold);
            sprite = "common_icon_store_gold1";
            // Replaces the comma format set above, for gold only.
            if (text_count) text_count->SetText(Utils::GetBalanceString(std::to_string(_count)));
            break;
        case SALE::PIECE: {
            name = Utils::GetLocalizeValue(E_LocalizeKey::piece);
            const int kind = shop->shopDailyPieceIndex[i];
            // Without inventory data, or without an entry for this kind, the tank counts as not
            // gained and the shadow picture is used.
            const InvenTankData* inven = SaveData::invenData ? SaveData::invenData->GetInvenData(kind) : nullptr;
            sprite = inven && inven->isGain ? TextFormat::Fill("common_icon_piece{0:00}", {kind})
                                            : TextFormat::Fill("icon_shadowpiece_{0}", {kind});
            break;
        }
        case SALE::RANDOM_PIECE:
            name = Utils::GetLocalizeValue(E_LocalizeKey::piece);
            sprite = "common_icon_piece";
            break;
    }
    if (text_name) text_name->SetText(name);
    if (icon)
        if (auto found = Utils::GetImageInAtlas("CommonUIAtlas", sprite)) icon->SetSprite(*found);
}

void ShopDailySaleItem::BuyItem() {
    BaseData* base = SaveData::baseData.get();
    ShopData* shop = SaveData::shopData.get();
    if (!base || !shop) return;
    const auto i = static_cast<std::size_t>(_index);
    // Stops a second press from paying again for a slot already sold.
    if (shop->shopDailyBuy[i] != 0) return;
    // The amount is widened before the multiplication, so the total is worked out in 64 bits.
    // 50,000 units at 50,000 make 2,500,000,000, more than a 32-bit int holds.
    if (!base->SetGold(-static_cast<std::int64_t>(_count) * _data.price)) {
        ShopMessage::Show(Utils::GetLocalizeValue(E_LocalizeKey::LackOfMoney));
        return;
    }
    const auto type = static_cast<SALE>(_data.saleType);
    // The stored piece value has meaning only for the two piece types; gold and gems pass 0.
    const int piece = type == SALE::PIECE || type == SALE::RANDOM_PIECE ? shop->shopDailyPieceIndex[i] : 0;
    Utils::BuyItem(Utils::GetLocalizeValue(E_LocalizeKey::PurchaseCompleteTitle),
                   Utils::GetLocalizeValue(E_LocalizeKey::PurchaseCompleteDesc), type, _count, piece);
    // Marked only after the payment went through, so a refused one leaves the slot on sale.
    shop->shopDailyBuy[i] = 1;
    shop->bShopdataChanged = true;
    if (buyon) buyon->Owner().SetActive(false);
    Utils::SetShown(buyoff.Get(), true);
}
