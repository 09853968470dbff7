#pragma once
// One day of the seven-day login gift cycle: a row of the "DailyLoginGift" table.
#include <cstdint>

class RowReader;

struct DailyLoginGiftData {
    int index = 0;  // 0-based day of the cycle
    int redgem = 0;
    int fuel = 0;
    std::int64_t gold = 0;
    int randomPieceNumber = 0;
    int pieceType = 0;  // random-piece table that picks the tanks of the random pieces
    int Character = 0;  // a tank given that day; set by the daily reward logic, not by the table

    static DailyLoginGiftData FromRow(const RowReader& r);
};
