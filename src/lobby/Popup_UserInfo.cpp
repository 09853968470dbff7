/*
 * Wires both close buttons once, then fills the card from the saved player data on each InitUI.
 * Without that data the texts and slider keep what they had.
 */
#include "lobby/Popup_UserInfo.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/SaveData.h"
#include "ui/CommonButton.h"
#include "ui/TextFormat.h"

void Popup_UserInfo::InitUI() {
    if (!_isInit) {
        _isInit = true;
        for (auto* b : {close.Get(), button_close.Get()})
            if (b) b->InitButton([this] { ClosePopup(false, {}, false); });
    }
    const BaseData* base = SaveData::baseData.get();
    if (!base) return;
    // Stays 0 when the level has no row; the slider then shows full instead of dividing by zero.
    // With 250 of 1000 it shows 0.25.
    int need = 0;
    if (TableController* tables = TableController::instance.Get(); tables && tables->dataTable)
        if (const LevelData* level = tables->dataTable->dic_LevelData.Find(base->userLevel)) need = level->userExp;
    if (text_level) text_level->SetText(std::to_string(base->userLevel));
    if (slider_exp) slider_exp->SetValue(need > 0 ? static_cast<float>(base->userExp) / static_cast<float>(need) : 1.0f);
    if (text_exp) text_exp->SetText(TextFormat::Fill("{0} / {1}", {base->userExp, need}));
    if (text_nickname) text_nickname->SetText(base->nickname);
}
