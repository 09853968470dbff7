/*
 * Tests the stored shop record: its starting values, its daily, weekly and ad timers, its saved
 * text and its list of purchases already granted. The tests move time by assigning deviceNow, then
 * call a Set or Update method and compare the fields it leaves; moving the clock alone resets
 * nothing. The storage tests write the record with ToJson and read it back through
 * SaveData::LoadShopDataText, which must leave the held shop as it was when it refuses a text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "player/ShopData.h"
#include "LogCapture.h"
#include "RecordTestSupport.h"

namespace {

using player_test::LogCapture;
using player_test::RecordFixture;
using T = TimeTicks;

using ShopDataTest = RecordFixture;

TEST_F(ShopDataTest, NewShopValues) {
    ShopData& shop = *SaveData::shopData;
    EXPECT_EQ(shop.shopResetTime, T::FromCivil(2024, 5, 7));
    EXPECT_EQ(shop.shopAdsResetTime, deviceNow);
    EXPECT_EQ(shop.shopEventPieceIndex_2, -1);
    EXPECT_EQ(shop.shopGoldAdsRemainCount, 3);
    EXPECT_EQ(shop.package1_resetTime, T::FromCivil(2024, 5, 13));  // made on a Monday
    EXPECT_EQ(shop.shopDailyBuy, (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(shop.bShopdataChanged);
}

TEST_F(ShopDataTest, WeeklyPackageResetsOnTheNextMonday) {
    struct Case {
        std::int64_t now, expected;
    };
    // The reset falls on the midnight that begins the next Monday. A Monday itself does not count,
    // so 6 May 00:00 gives 13 May and not 6 May, while 12 May 23:59 is one minute short of the
    // same date.
    const Case cases[] = {
        {T::FromCivil(2024, 5, 6, 0, 0, 0), T::FromCivil(2024, 5, 13)},  // Monday: seven days ahead
        {T::FromCivil(2024, 5, 12, 23, 59, 0), T::FromCivil(2024, 5, 13)},  // Sunday: the next day
        {T::FromCivil(2024, 5, 7, 8, 0, 0), T::FromCivil(2024, 5, 13)},  // Tuesday
        {T::FromCivil(2024, 5, 11, 8, 0, 0), T::FromCivil(2024, 5, 13)},  // Saturday
    };
    for (const Case& c : cases) {
        deviceNow = c.now;
        ShopData shop;
        // Zero lies before the four times, so the reset is overdue and SetPackageResetTime has to
        // pick a new date and clear the bought mark.
        shop.package1_resetTime = 0;
        shop.bPackage1_Buy = true;
        shop.SetPackageResetTime();
        EXPECT_EQ(shop.package1_resetTime, c.expected) << T::Format(c.now);
        EXPECT_FALSE(shop.bPackage1_Buy);
        EXPECT_FALSE(shop.bShopdataChanged);
    }
}

TEST_F(ShopDataTest, WeeklyPackageKeepsAFutureResetTime) {
    ShopData& shop = *SaveData::shopData;
    shop.bPackage1_Buy = true;
    // The stored reset, 13 May 00:00, is still fourteen hours ahead, so neither the date nor the
    // bought mark may move.
    deviceNow = T::FromCivil(2024, 5, 12, 10);
    shop.SetPackageResetTime();
    EXPECT_EQ(shop.package1_resetTime, T::FromCivil(2024, 5, 13));
    EXPECT_TRUE(shop.bPackage1_Buy);
    deviceNow = T::FromCivil(2024, 5, 13, 0, 0, 1);
    shop.SetPackageResetTime();
    EXPECT_EQ(shop.package1_resetTime, T::FromCivil(2024, 5, 20));
    EXPECT_FALSE(shop.bPackage1_Buy);
}

TEST_F(ShopDataTest, AdOffersAndTimers) {
    ShopData& shop = *SaveData::shopData;
    // Setting the next ad time also uses up one of the three ad offers, so both counts go from 3
    // to 2.
    shop.SetGoldShopAdsTime(deviceNow + 15 * T::kPerMinute);
    shop.SetGemShopAdsTime(deviceNow + 15 * T::kPerMinute);
    EXPECT_EQ(shop.shopGoldAdsRemainCount, 2);
    EXPECT_EQ(shop.shopGemAdsRemainCount, 2);
    EXPECT_FALSE(shop.UpdateGoldShopResetTime());  // the day is not over
    // The daily reset stands at 7 May 00:00, one minute before this time. The update now returns
    // true, refills the count to 3 and moves the reset on to 8 May.
    deviceNow = T::FromCivil(2024, 5, 7, 0, 1);
    EXPECT_TRUE(shop.UpdateGoldShopResetTime());
    EXPECT_TRUE(shop.UpdateGemShopResetTime());
    EXPECT_EQ(shop.shopGoldAdsRemainCount, 3);
    EXPECT_EQ(shop.shopGemAdsResetTime, T::FromCivil(2024, 5, 8));
    shop.SetShopAdsTime();
    EXPECT_EQ(shop.shopAdsResetTime, deviceNow + 12 * T::kPerHour);
    shop.SetShopResetTime();
    EXPECT_EQ(shop.shopResetTime, T::FromCivil(2024, 5, 8));
    EXPECT_TRUE(shop.bShopdataChanged);
}

TEST_F(ShopDataTest, StoredTextRoundTripsInDeclarationOrder) {
    ShopData& shop = *SaveData::shopData;
    shop.shopEventPieceIndex_3 = 11;
    shop.Package2_BuyCode = "GPA.1234";
    shop.shopDailyIndex = {4, 5, 6};
    shop.shopDailyBuy = {1, 0, 1};
    shop.bShopdataChanged = true;
    const std::string text = shop.ToJson();
    std::vector<std::string> keys;
    // ordered_json keeps the keys as they stand in the text; the plain json type would sort them
    // and hide a changed order.
    const auto parsed = nlohmann::ordered_json::parse(text);
    for (auto& [k, v] : parsed.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "version", "shopResetTime", "shopAdsResetTime", "shopEventPieceIndex_1",
                        "shopEventPieceIndex_2", "shopEventPieceIndex_3", "shopEventPieceRemainCount_1",
                        "shopEventPieceRemainCount_2", "shopEventPieceRemainCount_3", "shopGemAdsResetTime",
                        "shopGemAdsRemainTime", "shopGemAdsRemainCount", "shopGoldAdsResetTime",
                        "shopGoldAdsRemainTime", "shopGoldAdsRemainCount", "package1_resetTime", "bPackage1_Buy",
                        "Package2_BuyCode", "shopDailyIndex", "shopDailyPieceIndex", "shopDailyCount",
                        "shopDailyBuy", "bShopdataChanged", "grantedPurchaseIds"}));
    ASSERT_TRUE(SaveData::LoadShopDataText(text));
    EXPECT_EQ(SaveData::shopData->ToJson(), text);
    EXPECT_EQ(SaveData::shopData->Package2_BuyCode, "GPA.1234");
}

TEST_F(ShopDataTest, GrantedPurchasesKeepTheNewestIdsAndSurviveTheStoredText) {
    ShopData& shop = *SaveData::shopData;
    shop.bShopdataChanged = false;
    shop.NotePurchaseGranted("");  // a store without ids: nothing to remember
    EXPECT_FALSE(shop.bShopdataChanged);
    // Five ids more than the list holds: t-0 to t-4 fall out and t-5 becomes the oldest one kept.
    // Were a repeated t-24 appended again, t-5 would be pushed out too and its check would fail.
    const std::size_t total = ShopData::kGrantedPurchasesKept + 5;
    for (std::size_t i = 0; i < total; ++i) shop.NotePurchaseGranted("t-" + std::to_string(i));
    shop.NotePurchaseGranted("t-24");  // known: not listed twice
    EXPECT_TRUE(shop.bShopdataChanged);
    ASSERT_EQ(shop.grantedPurchaseIds.size(), ShopData::kGrantedPurchasesKept);
    EXPECT_FALSE(shop.WasPurchaseGranted("t-4"));
    EXPECT_TRUE(shop.WasPurchaseGranted("t-5"));
    EXPECT_FALSE(shop.WasPurchaseGranted(""));
    ASSERT_TRUE(SaveData::LoadShopDataText(shop.ToJson()));
    EXPECT_TRUE(SaveData::shopData->WasPurchaseGranted("t-24"));
    // A record of an earlier version has no list: nothing was granted through it.
    ASSERT_TRUE(SaveData::LoadShopDataText(R"({"version": 1})"));
    EXPECT_TRUE(SaveData::shopData->grantedPurchaseIds.empty());
}

TEST_F(ShopDataTest, BrokenStoredTextsAreRejectedAndTheHeldShopStays) {
    SaveData::shopData->shopDailyCount = {9, 9, 9};
    const std::string before = SaveData::shopData->ToJson();
    // The number 6.38e17 is whole, but its notation makes it a float for the JSON parser, and a
    // time has to be an integer.
    const char* cases[] = {
        R"({"shopDailyIndex": [1, 2]})",         // a slot missing
        R"({"shopDailyBuy": [1, "x", 0]})",      // not a number
        R"({"shopDailyCount": 3})",              // not a list
        R"({"bPackage1_Buy": "true"})",
        R"({"Package2_BuyCode": 12})",
        R"({"grantedPurchaseIds": ["desktop-1", 2]})",
        R"({"grantedPurchaseIds": "desktop-1"})",
        R"({"shopResetTime": 6.38e17})",
        R"({"shopGoldAdsRemainTime": -9223372036854775808})",  // no point in time
        R"({"version": 2, "shopRes)",
    };
    for (const char* text : cases) {
        // A new capture for each text, so an error logged for an earlier one cannot satisfy the
        // check for a later one.
        LogCapture log;
        EXPECT_FALSE(SaveData::LoadShopDataText(text)) << text;
        EXPECT_EQ(SaveData::shopData->ToJson(), before) << text;
        EXPECT_TRUE(log.ErrorContains("shopdata")) << text;
    }
}

}  // namespace
