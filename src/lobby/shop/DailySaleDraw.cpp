/*
 * Makes the random choices for a sale slot from the store rows and the generator passed in,
 * keeping no state of its own.
 */
#include "lobby/shop/DailySaleDraw.h"

#include <algorithm>

#include "core/ConstValue.h"
#include "engine/Random.h"

int DailySaleDraw::PickIndex(const std::vector<StoreData>& rows, int position, engine::Random& random) {
    // Drawing among the slot's own rows is the same as redrawing the whole tab until one fits.
    std::vector<const StoreData*> fit;
    for (const StoreData& row : rows)
        if (row.slotPos == position) fit.push_back(&row);
    if (fit.empty()) return -1;
    // Range excludes its upper bound, so size() is never drawn. The result is the row's own
    // `index` field, not its position in `rows`.
    return fit[static_cast<std::size_t>(random.Range(0, static_cast<int>(fit.size())))]->index;
}

int DailySaleDraw::Amount(const StoreData& row, engine::Random& random) {
    // An empty range yields its low end: gold from 10000 to 10000 becomes draw(1, 1), giving 1 and
    // so 10000.
    auto draw = [&random](int low, int highExclusive) { return highExclusive > low ? random.Range(low, highExclusive) : low; };
    switch (static_cast<ConstValue::SHOP_SALE_TYPE>(row.saleType)) {
        case ConstValue::SHOP_SALE_TYPE::GOLD: return 10000 * draw(row.valueMin / 10000, (row.valueMax + 1) / 10000);
        case ConstValue::SHOP_SALE_TYPE::GEM: return 10 * draw(row.valueMin / 10, (row.valueMax + 1) / 10);
        default: return draw(row.valueMin, row.valueMax + 1);
    }
}
