/*
 * Turns a reward into what its slot shows: a sprite chosen by item type and a count text. Pieces
 * and tanks look up the player's inventory at the moment of the call, so a slot filled before a
 * tank is gained keeps its shadow until it is filled again. Filling a slot sets each of its parts
 * on either path, so nothing of an earlier item remains, and parts that are not set are skipped.
 */
#include "ui/StageRewardItem.h"

#include <cstdio>
#include <string>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/SaveData.h"
#include "ui/Utils.h"

namespace {

constexpr const char* kCommonAtlas = "CommonUIAtlas";
constexpr const char* kCharacterAtlas = "CommonCharacters";

// Without inventory data or a record for the tank the answer is no, so the item shows as a shadow.
bool StageRewardOwned(int tankType) {
    const InvenTankData* tank = SaveData::invenData ? SaveData::invenData->GetInvenData(tankType) : nullptr;
    return tank && tank->isGain;
}

// The tank row's own index names its pictures; an unknown kind falls back to the table index.
int PictureIndex(int tankType) {
    const TableController* tables = TableController::instance.Get();
    const TankBaseData* row = tables && tables->dataTable ? tables->dataTable->GetTankData(tankType) : nullptr;
    return row ? row->tankindex : tankType;
}

}  // namespace

std::string StageRewardItem::CountText(const RewardItem& item) {
    if (item.value == 0) return "";
    // Amounts carry thousands commas; gold's long amounts take the short form.
    const std::string amount = CustomUtils::Utils::GetCommaFormat(item.value);
    // 12345 becomes "12,345" and then "12k", while gold under five digits keeps its comma form,
    // such as "1,234".
    if (item.type == ConstValue::ITEM_TYPE::GOLD) return CustomUtils::Utils::GetBalanceString(amount);
    return amount;
}

engine::AtlasSprite StageRewardItem::IconOf(const RewardItem& item) {
    using T = ConstValue::ITEM_TYPE;
    switch (item.type) {
        case T::GOLD: return {kCommonAtlas, "common_icon_gold"};
        case T::REDJAM: return {kCommonAtlas, "common_icon_gem"};
        case T::FUEL: return {kCommonAtlas, "common_icon_energy"};
        case T::PIECE: {
            if (!StageRewardOwned(item.tankType)) return {kCommonAtlas, "icon_shadowpiece_" + std::to_string(item.tankType)};
            char name[32];
            // The owned piece's sprite name pads the number, so tank 3 gives common_icon_piece03,
            // while the shadow's name takes the plain 3.
            std::snprintf(name, sizeof name, "common_icon_piece%02d", item.tankType);
            return {kCommonAtlas, name};
        }
        case T::TANK: {
            const std::string index = std::to_string(PictureIndex(item.tankType));
            if (StageRewardOwned(item.tankType)) return {kCharacterAtlas, "char_" + index};
            return {kCommonAtlas, "shadow_" + index};
        }
        case T::RANDOM_PIECE: return {kCommonAtlas, "common_icon_piece"};
    }
    // Reached only by a type value outside the cases above.
    return {};
}

void StageRewardItem::Init(int listIndex, const RewardItem* item, bool /*isResult*/, bool isComplete) {
    _listindex = listIndex;
    // Hidden first because the empty branch returns early and would otherwise leave an earlier
    // item's mark showing.
    if (goCompleteImg) goCompleteImg->SetActive(false);
    if (!item) {
        if (goNone) goNone->SetActive(true);
        if (rewardImg) rewardImg->SetEnabled(false);
        if (text_count) text_count->SetText("");
        return;
    }
    if (goNone) goNone->SetActive(false);
    if (rewardImg) {
        rewardImg->SetEnabled(true);
        rewardImg->SetSprite(IconOf(*item));
    }
    if (text_count) text_count->SetText(CountText(*item));
    if (goCompleteImg) goCompleteImg->SetActive(isComplete);
}
