/*
 * Draws many times from seeded random generators and checks which results can occur and how often.
 * One test collects the amounts a sale row yields for its kind of goods, the other counts which
 * row index is picked for a slot.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/ConstValue.h"
#include "engine/Random.h"
#include "lobby/shop/DailySaleDraw.h"

namespace {

StoreData Row(int index, int slot, ConstValue::SHOP_SALE_TYPE type, int low, int high) {
    StoreData r;
    r.index = index;
    r.slotPos = slot;
    r.saleType = static_cast<int>(type);
    r.valueMin = low;
    r.valueMax = high;
    r.tapType = 1;
    return r;
}

// 2000 draws let the four or fewer values of the rows below all turn up, so the set is compared
// whole: a missing amount fails just like an extra one.
std::set<int> Amounts(const StoreData& row) {
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(DailySaleDraw::Amount(row, random));
    return seen;
}

}  // namespace

TEST(DailySaleDraw, AmountsByKindOfGoods) {
    using T = ConstValue::SHOP_SALE_TYPE;
    // Gold in whole 10000s below the top: 10000 to 50000 offers 10000 to 40000.
    EXPECT_EQ(Amounts(Row(7, 3, T::GOLD, 10000, 50000)), (std::set<int>{10000, 20000, 30000, 40000}));
    EXPECT_EQ(Amounts(Row(9, 3, T::GEM, 10, 30)), (std::set<int>{10, 20}));
    EXPECT_EQ(Amounts(Row(1, 1, T::PIECE, 5, 7)), (std::set<int>{5, 6, 7}));
    EXPECT_EQ(Amounts(Row(4, 2, T::RANDOM_PIECE, 3, 3)), (std::set<int>{3}));
    EXPECT_EQ(Amounts(Row(15, 3, T::GOLD, 20000, 20000)), (std::set<int>{20000}));
}

TEST(DailySaleDraw, EveryRowOfASlotIsEquallyLikely) {
    using T = ConstValue::SHOP_SALE_TYPE;
    // Rows 1, 3 and 4 share slot 1, so 3000 draws give each about 1000. The standard deviation is
    // about 26, well inside the tolerance of 120.
    const std::vector<StoreData> rows = {Row(1, 1, T::PIECE, 1, 2), Row(2, 2, T::GEM, 10, 20), Row(3, 1, T::GOLD, 0, 1),
                                         Row(4, 1, T::GEM, 10, 20), Row(5, 3, T::GEM, 10, 20)};
    engine::Random random(3);
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i) ++counts[DailySaleDraw::PickIndex(rows, 1, random)];
    ASSERT_EQ(counts.size(), 3u);
    for (int index : {1, 3, 4}) EXPECT_NEAR(counts[index], 1000, 120) << index;
    EXPECT_EQ(DailySaleDraw::PickIndex(rows, 4, random), -1);
}
