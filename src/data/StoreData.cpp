/*
 * Copies one shop row into a StoreData; the columns position, unitPrice and tap land in slotPos,
 * price and tapType.
 */
#include "data/StoreData.h"

#include "data/RowReader.h"

StoreData StoreData::FromRow(const RowReader& r) {
    StoreData d;
    d.index = r.Int("index");
    d.slotPos = r.Int("position");
    d.saleType = r.Int("saleType");
    d.valueMin = r.Int("valueMin");
    d.valueMax = r.Int("valueMax");
    d.price = r.Int("unitPrice");
    d.pieceType = r.Int("pieceType");
    d.tapType = r.Int("tap");
    return d;
}
