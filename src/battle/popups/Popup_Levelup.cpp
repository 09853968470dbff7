/*
 * Shows a reached level and its rewards. InitUI collects the widgets, SetLevelData stores the
 * level, and OpenPopup reads both to fill the text and look up the reward row, so they must come
 * in that order. Nothing is granted here.
 */
#include "battle/popups/Popup_Levelup.h"

#include <string>

#include "battle/popups/RewardItem_Horizontal.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "shell/SoundController.h"
#include "ui/CommonButton.h"

void Popup_Levelup::InitUI() {
    if (_isInit) return;
    _isInit = true;
    if (engine::SceneObject* close = Owner().FindPath(kClosePath)) _closeButton = close->GetComponent<CustomUI::CommonButton>();
    if (engine::SceneObject* level = Owner().FindPath(kLevelPath)) _newLevelText = level->GetComponent<engine::Text>();
    // The order in which the grid yields its items decides which line shows gold and which gems.
    if (engine::SceneObject* grid = Owner().FindPath(kGridPath))
        for (RewardItem_Horizontal* item : grid->GetComponentsInChildren<RewardItem_Horizontal>(true))
            _rewardItemArray.emplace_back(item);
    // Nothing to save: the popup only shows what was granted.
    if (_closeButton) _closeButton->InitButton([this] { ClosePopup(false, {}, false); });
}

void Popup_Levelup::SetLevelData(int newlevel) { _newLevel = newlevel; }

void Popup_Levelup::OpenPopup() {
    PopupBase::OpenPopup();
    SoundController::Instance()->PlayEffectSound(E_EffectSoundList::LevelUp, 0);
    if (_newLevelText) _newLevelText->SetText(std::to_string(_newLevel));

    const TableController* tables = TableController::instance.Get();
    // The row is null when the tables are not loaded or lack the level; the popup still opens,
    // with the level text but no reward lines.
    const LevelData* row = tables && tables->dataTable ? tables->dataTable->dic_LevelData.Find(_newLevel) : nullptr;
    // Amounts and kinds are parallel and indexed by the item's position, so entry 0 of both is
    // gold and entry 1 gems. An amount of 0 in a found row still shows its line.
    const std::int64_t amounts[] = {row ? row->levelUpGold : 0, row ? row->levelUpGem : 0};
    const ConstValue::ITEM_TYPE kinds[] = {ConstValue::ITEM_TYPE::GOLD, ConstValue::ITEM_TYPE::REDJAM};
    for (std::size_t i = 0; i < _rewardItemArray.size(); ++i) {
        RewardItem_Horizontal* item = _rewardItemArray[i].Get();
        // An empty slot keeps its index: if the first item is gone, the second still shows gems.
        if (!item) continue;
        // Two lines, gold then gems; a level the table does not know shows none.
        const bool shown = row && i < 2;
        item->Owner().SetActive(shown);
        // The shown test also bounds the arrays: a third item has i = 2, is hidden, and never
        // reads past their two entries.
        if (shown) item->SetReward(kinds[i], amounts[i]);
    }
}
