#pragma once
// The tank inventory: every tank kind with its level and pieces, the five decks and the deck in use.
// Stored as the game's own text (pieces joined by "_"), see ToText.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/OrderedMap.h"
#include "player/InvenTankData.h"

class InvenData {
public:
    // A new player's inventory, built from the tank table.
    InvenData();

    int version;
    OrderedMap<int, InvenTankData> tanklist;       // tank index -> entry
    OrderedMap<int, std::vector<int>> decklist;    // deck number -> tank indexes in slot order
    int selectDeck = 0;
    bool bInvendataChanged = false;

    // Every tank of the table at level 1, the starting kinds owned and put in deck 0.
    void InvenDataSet();

    bool isDeckMax(int deck) const;
    void AddDeckTank(int deck, int tankIndex);
    void DelectDeckTank(int deck, int tankIndex);
    // Replaces a slot of a full deck; otherwise appends.
    void ChangeDeckTank(int deck, int slotindex, int tankIndex);
    void ChangeDeck(int deck, bool bEnterInit);

    int GetTableIndexOfDeck(int deck, int index) const;  // -1 for an empty slot
    InvenTankData* GetInvenDataOfDeck(int deck, int index);
    InvenTankData* GetInvenDataOfDeck2(int deck, int tankindex);
    const InvenTankData* GetInvenDataOfDeck2(int deck, int tankindex) const;
    bool GetDeckInOut(int deck, int index) const;
    InvenTankData* GetInvenData(int index);
    const InvenTankData* GetInvenData(int index) const;

    void GainTank(int index);
    void GainTankPiece(int index, int piece);
    // -1 for a tank not in the inventory; 0 at its highest level.
    int GetNextLevelPiece(int index) const;
    std::int64_t GetNextLevelPrice(int index) const;
    // Spends the pieces and the gold of the next level.
    bool UpgradeLevel(int index);

    // "version-2_inventotal-1_key-0_value-{...}_decktotal-5_key-0_value-0_..._selectdeck-0"
    std::string ToText() const;
    // Applies a stored text. On a broken text nothing changes and `error` says what is wrong; an
    // empty text changes nothing.
    bool SetInvendata(std::string_view text, std::string& error);
};
