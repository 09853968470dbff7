/*
 * Reads one set of rates, sized by the row's own columns.
 */
#include "data/RandomPieceRewardData.h"

#include "data/RowReader.h"

RandomPieceRewardData RandomPieceRewardData::FromRow(const RowReader& r) {
    RandomPieceRewardData d;
    d.index = r.Int("index");
    // Every column but "index" counts as a tank: with 4 columns, tank1 to tank3 fill positions 0
    // to 2.
    const std::size_t tanks = r.Row().ColumnNames().size() - 1;
    d.rate.reserve(tanks);
    for (std::size_t k = 1; k <= tanks; ++k) {
        std::string column = "tank" + std::to_string(k);
        int rate = r.Int(column);
        if (rate < 0) r.Fail(column, "a rate cannot be negative, found " + std::to_string(rate));
        d.rate.push_back(rate);
    }
    return d;
}
