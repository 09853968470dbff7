/*
 * Turns a paid product id into its goods and finds rows of the store table by tab. Grant compares
 * the id with the gem products first and then with the two packages; gem amounts come from the
 * table, package contents from the class constants. A package purchase is also marked in the
 * shared shop data, with its changed flag set, when that data exists.
 */
#include "lobby/shop/ShopProducts.h"

#include <algorithm>
#include <cctype>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "player/SaveData.h"
#include "ui/PopupController.h"
#include "ui/Popup_CommonReward.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using ITEM_TYPE = ConstValue::ITEM_TYPE;

namespace {

void ShowPackage(const std::vector<RewardItem>& list) {
    Popup_CommonReward::ShowGranting(Utils::GetLocalizeValue(E_LocalizeKey::PurchaseCompleteTitle),
                                     Utils::GetLocalizeValue(E_LocalizeKey::PurchaseCompleteDesc), list);
}

}  // namespace

std::vector<StoreData> ShopProducts::TabRows(int tapType) {
    std::vector<StoreData> rows;
    const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
    if (!tables) return rows;
    for (const auto& [index, row] : tables->dic_StoreData)
        if (row.tapType == tapType) rows.push_back(row);
    return rows;
}

const StoreData* ShopProducts::TabRow(int tapType, std::size_t position) {
    const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
    if (!tables) return nullptr;
    std::size_t n = 0;
    // The tab test comes first, so `n` counts this tab's rows only. The returned pointer leads
    // into the loaded table and must not be kept longer than that table.
    for (const auto& [index, row] : tables->dic_StoreData)
        if (row.tapType == tapType && n++ == position) return &row;
    return nullptr;
}

bool ShopProducts::Grant(const std::string& productId) {
    ShopData* shop = SaveData::shopData.get();
    for (std::size_t i = 1; i < Gem_InappCode.size(); ++i) {
        if (productId != Gem_InappCode[i]) continue;
        // Positions count from zero: "gem_2" is entry 2, so it takes position 5, the sixth row of
        // tab 3. Reordering that tab's rows changes what is granted.
        const StoreData* row = TabRow(3, i + 3);
        if (!row) {
            Utils::LogError("ShopProducts: the store table has no money row " + std::to_string(i + 3) + " for " + productId);
            return false;
        }
        Utils::BuyItem(Utils::GetLocalizeValue(E_LocalizeKey::PurchaseCompleteTitle),
                       Utils::GetLocalizeValue(E_LocalizeKey::PurchaseCompleteDesc), ConstValue::SHOP_SALE_TYPE::GEM,
                       row->valueMax, 0);
        return true;
    }
    if (productId == Package1_InappCode) {
        ShowPackage({RewardItem(ITEM_TYPE::REDJAM, -1, Package1_Gem)});
        if (shop) shop->bPackage1_Buy = true, shop->bShopdataChanged = true;
        return true;
    }
    if (productId == Package2_InappCode) {
        ShowPackage({RewardItem(ITEM_TYPE::REDJAM, -1, Package2_Gem), RewardItem(ITEM_TYPE::GOLD, -1, Package2_Gold),
                     RewardItem(ITEM_TYPE::PIECE, Package2_pieceIndex, Package2_pieceCount)});
        if (shop) shop->Package2_BuyCode = Package2_InappCode, shop->bShopdataChanged = true;
        return true;
    }
    return false;
}
