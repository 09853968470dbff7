/*
 * Maps a line of the deck view onto consecutive deck positions and hides those past the end of the
 * deck.
 */
#include "lobby/inven/InvenDeckTankLine.h"

#include <vector>

#include "core/ConstValue.h"
#include "engine/SceneObject.h"
#include "lobby/inven/InvenDeckTank.h"
#include "player/InvenData.h"
#include "player/SaveData.h"

void InvenDeckTankLine::Init(int select, int line) {
    _selectDeck = select;
    _lineIdx = line;
    const InvenData* inventory = SaveData::invenData.get();
    const std::vector<int>* list = inventory ? inventory->decklist.Find(select) : nullptr;
    const int size = list ? static_cast<int>(list->size()) : 0;
    for (int i = 0; i < LineItemMax; ++i) {
        InvenDeckTank* slot = deck[static_cast<std::size_t>(i)].Get();
        if (!slot) continue;
        const int position = line * LineItemMax + i;
        const bool shown = position < ConstValue::GAMESTART_DECK_LIMIT || position < size;
        slot->Owner().SetActive(shown);
        if (shown) slot->Init(select, position);
    }
}
