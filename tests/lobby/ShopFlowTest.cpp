// The fuel shop's and the shop's time rules on the running game, read from the server clock.
#include <chrono>
#include <thread>

#include "LobbyFixture.h"
#include "engine/ui/Text.h"
#include "lobby/shop/Popup_Shop.h"
#include "player/BaseData.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/ShopData.h"
#include "player/TimeTicks.h"
#include "ui/CommonButton.h"

namespace lobbytest {
namespace {

struct ShopFlowTest : LobbyFixture {
    void OpenFuelShop() {
        Tap("button_fuelShop");
        ASSERT_TRUE(WaitOpen(E_POPUP::FuelShop, 60));
    }
    void OpenShop() {
        Tap("shop");
        ASSERT_TRUE(WaitOpen(E_POPUP::Shop, 60));
    }
    // Lets `ms` of the machine's time pass, stepping frames meanwhile.
    void Pass(int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        app->RunHeadless(3);
    }
};

TEST_F(ShopFlowTest, UsedUpVideosComeBackAtTheDailyResetWithTheShopOpen) {
    Boot(true);
    EnterLobby();
    BaseData& base = *SaveData::baseData;
    base.fuelAdsRemainCount = 0;
    base.fuelAdsNextResetTime = ServerClock::Shared().Now() + 300 * TimeTicks::kPerSecond / 1000;
    OpenFuelShop();
    EXPECT_FALSE(Shown("buyAdsOn"));
    EXPECT_TRUE(Shown("buyAdsOff"));
    EXPECT_EQ(TextOf("text_remainTime"), "00");
    Pass(400);
    EXPECT_EQ(base.fuelAdsRemainCount, ConstValue::FUEL_SHOP_ADS_DAYLIMIT);
    EXPECT_EQ(base.fuelAdsNextResetTime, ServerClock::Shared().NextMidnight());
    EXPECT_TRUE(Shown("buyAdsOn"));
    EXPECT_FALSE(Shown("buyAdsOff"));
}

TEST_F(ShopFlowTest, TheThirdFreeGoldTurnsTheOfferOffUntilTheRenewalThenSpacingRules) {
    Boot(true);
    EnterLobby();
    ShopData& shop = *SaveData::shopData;
    const std::int64_t now = ServerClock::Shared().Now();
    // The day's offers used up; the renewal due in a moment.
    shop.shopGoldAdsRemainCount = 0;
    shop.shopGoldAdsRemainTime = now;
    shop.shopGoldAdsResetTime = now + 300 * TimeTicks::kPerSecond / 1000;
    OpenShop();
    auto* page = PopupController::instance->GetPopup<Popup_Shop>(E_POPUP::Shop);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->goldAds.freeButton->Owner().ActiveSelf());
    EXPECT_TRUE(page->goldAds.offState->ActiveSelf());
    EXPECT_FALSE(page->goldAds.text_count->Owner().ActiveSelf());
    Pass(400);
    EXPECT_EQ(shop.shopGoldAdsRemainCount, ConstValue::SHOP_ADS_DAYLIMIT);
    EXPECT_TRUE(page->goldAds.freeButton->Owner().ActiveSelf());
    EXPECT_EQ(page->goldAds.text_count->GetText(), "3");

    // An offer taken a moment ago: off, counting down the 15 minutes, two left.
    shop.SetGoldShopAdsTime(ServerClock::Shared().Now() + ConstValue::SHOP_ADS_TIMELIMIT * TimeTicks::kPerMinute);
    page->UpdateGoldAdsButton();
    app->RunHeadless(2);
    EXPECT_FALSE(page->goldAds.freeButton->Owner().ActiveSelf());
    EXPECT_EQ(page->goldAds.text_count->GetText(), "2");
    EXPECT_EQ(page->goldAds.text_time->GetText(), "14:59");
}

TEST_F(ShopFlowTest, ASlotBoughtYesterdayIsOfferedAnewWithThePageOpen) {
    Boot(true);
    EnterLobby();
    OpenShop();
    ShopData& shop = *SaveData::shopData;
    ASSERT_GE(shop.shopDailyIndex[0], 1);
    shop.shopDailyBuy[0] = 1;
    // Midnight, with the page still open.
    shop.shopResetTime = ServerClock::Shared().Now() + 300 * TimeTicks::kPerSecond / 1000;
    Pass(400);
    EXPECT_EQ(shop.shopDailyBuy[0], 0);
    EXPECT_GT(shop.shopResetTime, ServerClock::Shared().Now());
    EXPECT_TRUE(Shown("dailyitem0"));
}

TEST_F(ShopFlowTest, PackageOneStaysBoughtUntilItsRenewalOrRenewsAtOnceWhenItsTimeHadPassed) {
    Boot(true);
    EnterLobby();
    ShopData& shop = *SaveData::shopData;
    const std::int64_t now = ServerClock::Shared().Now();
    // Bought during the week its renewal time was set for: bought until that Monday.
    shop.package1_resetTime = now + TimeTicks::kPerDay;
    shop.bPackage1_Buy = true;
    OpenShop();
    auto* page = PopupController::instance->GetPopup<Popup_Shop>(E_POPUP::Shop);
    EXPECT_FALSE(page->button_package1->Owner().ActiveSelf());
    EXPECT_TRUE(page->goPackage1Bought->ActiveSelf());
    // The stored renewal had already passed: the refresh after the purchase renews it at once.
    shop.package1_resetTime = now - TimeTicks::kPerDay;
    shop.bPackage1_Buy = true;
    page->PackageInit();
    EXPECT_TRUE(page->button_package1->Owner().ActiveSelf());
    EXPECT_FALSE(shop.bPackage1_Buy);
    EXPECT_EQ(TimeTicks::DayOfWeek(shop.package1_resetTime), TimeTicks::Monday);
    EXPECT_GT(shop.package1_resetTime, now);
}

}  // namespace
}  // namespace lobbytest
