#pragma once
// One shop entry: a row of the "Store" table. Its meaning depends on its tab and position.
#include <cstdint>

class RowReader;

struct StoreData {
    int index = 0;
    int slotPos = 0;
    int saleType = 0;  // ConstValue::SHOP_SALE_TYPE
    int valueMin = 0;
    int valueMax = 0;
    std::int64_t price = 0;
    int pieceType = 0;  // a random-piece table
    int tapType = 0;    // the shop tab: 1 daily, 2 piece, 3 money

    static StoreData FromRow(const RowReader& r);
};
