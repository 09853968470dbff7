#pragma once
// One owned tank kind of the inventory: its level and its pieces.
struct InvenTankData {
    int tableIndex = 0;  // the tank index of the "TankBaseData" table
    bool isGain = false;  // the player owns it
    int level = 0;
    int remainPiece = 0;  // not yet spent
    int totalPiece = 0;   // ever gained

    bool operator==(const InvenTankData&) const = default;
};
