/*
 * Fills one gift record from a table row, column by column; Character keeps its default of 0.
 */
#include "data/DailyLoginGiftData.h"

#include "data/RowReader.h"

DailyLoginGiftData DailyLoginGiftData::FromRow(const RowReader& r) {
    DailyLoginGiftData d;
    d.index = r.Int("index");
    d.redgem = r.Int("redgem");
    d.fuel = r.Int("fuel");
    d.gold = r.Int64("gold");
    d.randomPieceNumber = r.Int("randomPieceNumber");
    d.pieceType = r.Int("pieceType");
    return d;
}
