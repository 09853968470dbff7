/*
 * Pins the constants and small helpers of ConstValue to literal values, so that a changed price,
 * limit, map boundary or enumerator name shows up as a failed test. The tank price is rebuilt here
 * from the base fee and the free count, and the other tests read the constants directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ConstValue.h"

namespace {

// The random-tank price the battle charges after `bought` purchases, from the constants alone.
long long TankPrice(int bought) {
    if (bought < ConstValue::FREE_TANKCOUNT) return 0;
    // Each purchase after the first paid one adds a tenth of the base fee: with a fee of 100 and
    // two free tanks, bought = 2 costs 100 and bought = 3 costs 110.
    float extra = static_cast<float>(ConstValue::TANK_BASE_FEE) * 0.1f *
                  static_cast<float>(bought - ConstValue::FREE_TANKCOUNT);
    return ConstValue::TANK_BASE_FEE + static_cast<long long>(std::trunc(extra));
}

TEST(ConstValueTest, TankPricesFollowFromBaseFeeAndFreeCount) {
    const long long expected[] = {0, 0, 100, 110, 120, 130};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(TankPrice(i), expected[i]) << "purchase " << i + 1;
}

TEST(ConstValueTest, ReinforcementLimitIsTheFeeCount) {
    ASSERT_EQ(ConstValue::ReinforceFee.size(), 3u);
    EXPECT_EQ(ConstValue::ReinforceFee[0], 100);
    EXPECT_EQ(ConstValue::ReinforceFee[2], 500);
}

// Checks both sides of the boundary, so a change from >= to > would fail at 999.
TEST(ConstValueTest, EventMapStartsAt999) {
    EXPECT_FALSE(ConstValue::IsEventMap(0));
    EXPECT_FALSE(ConstValue::IsEventMap(998));
    EXPECT_TRUE(ConstValue::IsEventMap(999));
    EXPECT_TRUE(ConstValue::IsEventMap(1000));
}

// A base with or without a closing slash must give the same address, with no doubled slash.
TEST(ConstValueTest, QuillbayLoginPageAddress) {
    EXPECT_EQ(ConstValue::QUILLBAY_USERCONNECT("https://quillbay.example"),
              "https://quillbay.example/page/login_game/brasshold");
    EXPECT_EQ(ConstValue::QUILLBAY_USERCONNECT("https://quillbay.example/"),
              "https://quillbay.example/page/login_game/brasshold");
}

TEST(ConstValueTest, StarterDeckIsAFullDeck) {
    EXPECT_EQ(static_cast<int>(ConstValue::INIT_INVEN_TANK_INDEX.size()), ConstValue::GAMESTART_DECK_LIMIT);
}

TEST(ConstValueTest, EnumerationNamesAreTheStoredKeys) {
    EXPECT_EQ(ConstValue::ToString(ConstValue::NOTICE_FLAG::SHOP_EVENT_PIECE), "SHOP_EVENT_PIECE");
    EXPECT_EQ(ConstValue::ToString(ConstValue::NOTICE_FLAG::NOTICE_AND_REWARD), "NOTICE_AND_REWARD");
    EXPECT_EQ(ConstValue::ToString(ConstValue::TANK_INFO_TYPE::ACCURACY), "ACCURACY");
    EXPECT_EQ(static_cast<int>(ConstValue::ITEM_TYPE::RANDOM_PIECE), 5);
    EXPECT_EQ(static_cast<int>(ConstValue::SORTLAYER_ORDER::PopupCanvas), 5);
}

}  // namespace
