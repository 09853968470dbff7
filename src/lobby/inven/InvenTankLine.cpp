/*
 * Fills one row of the collection from the saved tank list and passes deck and selection changes
 * on to its slots, so the popup need not rebuild the row for them.
 */
#include "lobby/inven/InvenTankLine.h"

#include "engine/SceneObject.h"
#include "lobby/inven/TankSlotBase.h"
#include "player/InvenData.h"
#include "player/SaveData.h"

void InvenTankLine::Init(int line, int selectDeck) {
    _lineIdx = line;
    const InvenData* inventory = SaveData::invenData.get();
    for (int i = 0; i < LineTankMax; ++i) {
        TankSlotBase* slot = tank[static_cast<std::size_t>(i)].Get();
        if (!slot) continue;
        const int index = line * LineTankMax + i;
        if (inventory && inventory->tanklist.Contains(index)) {
            slot->Owner().SetActive(true);
            slot->Init(index, selectDeck, false);
        } else {
            slot->Owner().SetActive(false);
        }
    }
}

void InvenTankLine::DeckChangeUpdateLine(int selectDeck) {
    for (auto& slot : tank)
        if (slot && slot->Owner().ActiveSelf()) slot->DeckInUpdate(selectDeck);
}

void InvenTankLine::SelectOnOffUpdate(int listindex, bool isOn) {
    for (auto& slot : tank)
        if (slot && slot->ListIndex() == listindex) slot->SelectOnOff(isOn);
}
