/*
 * Shows one deck position by following the saved deck entry to its table row. Init can be repeated
 * whenever the deck or a level changes, and touches are passed to the owning popup, which decides
 * what they mean.
 */
#include "lobby/inven/InvenDeckTank.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/inven/Popup_Inven.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "ui/CommonButton.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

void InvenDeckTank::Init(int selectDeck, int listIndex) {
    _selectDeck = selectDeck;
    _listindex = listIndex;
    if (tankBG) tankBG->SetEnabled(true);
    InvenData* inventory = SaveData::invenData.get();
    const InvenTankData* entry = inventory ? inventory->GetInvenDataOfDeck(selectDeck, listIndex) : nullptr;
    const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
    const TankBaseData* row = entry && tables ? tables->GetTankData(entry->tableIndex) : nullptr;
    // A position counts as filled only when both the saved entry and its table row exist;
    // otherwise the index is -1 and the picture and level are hidden.
    _tableIndex = row ? entry->tableIndex : -1;
    if (!row) {
        if (tankImg) tankImg->Owner().SetActive(false);
        if (goLevel) goLevel->SetActive(false);
        return;
    }
    if (tankImg) {
        tankImg->Owner().SetActive(true);
        if (auto picture = CustomUtils::Utils::GetImageInAtlas("CommonCharacters", "char_" + std::to_string(row->tankindex)))
            tankImg->SetSprite(*picture);
    }
    if (goLevel) goLevel->SetActive(true);
    if (textLevel) textLevel->SetText(TextFormat::Fill("Lv.{0}", {std::to_string(entry->level)}));
    // Bound once, on the first Init that finds a tank. The handler reads _listindex when pressed,
    // so a later Init for another position needs no new binding.
    if (!_isInit && slot) {
        _isInit = true;
        slot->InitButton([this] {
            if (inven) inven->OnClick_Tank_Deck(_listindex);
        });
    }
}
