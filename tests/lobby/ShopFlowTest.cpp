// The fuel shop's and the shop's time rules on the running game, read from the server clock.
#include <chrono>
#include <string>
#include <thread>

#include "LobbyFixture.h"
#include "engine/ui/Text.h"
#include "lobby/shop/Popup_Shop.h"
#include "player/BaseData.h"
#include "player/InvenData.h"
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

// "MM-DD-00-00/MM-DD-23-59/k-k-k" for today on the server clock: an event running now.
std::string TodaysPieceEvent(const char* kinds) {
    const std::int64_t day = TimeTicks::DatePart(ServerClock::Shared().Now());
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{(day - TimeTicks::kUnixEpoch) / TimeTicks::kPerDay}}};
    const std::string md = std::to_string(static_cast<unsigned>(date.month())) + "-" +
                           std::to_string(static_cast<unsigned>(date.day()));
    return md + "-00-00/" + md + "-23-59/" + kinds;
}

TEST_F(ShopFlowTest, ThePieceEventSellsEachBoxThreeTimesAndANewEventCountsAfresh) {
    const std::string flag(ConstValue::ToString(ConstValue::NOTICE_FLAG::SHOP_EVENT_PIECE));
    Boot(true);
    EnterLobby();
    LoginController::dic_noticeFlag[flag] = TodaysPieceEvent("4-7-9");
    SaveData::baseData->curGem = 100000;
    OpenShop();
    auto* page = PopupController::instance->GetPopup<Popup_Shop>(E_POPUP::Shop);
    ASSERT_TRUE(page->PieceEventRunning());
    EXPECT_TRUE(page->goEventPiece->ActiveSelf());
    ShopData& shop = *SaveData::shopData;
    const int piecesBefore = SaveData::invenData->GetInvenData(7)->remainPiece;
    for (int i = 0; i < 4; ++i) {
        page->BuyEventPiece(1);
        app->RunHeadless(2);
        PopupController::instance->GetPopupBase(E_POPUP::CommonReward)->ClosePopup(false, {}, false);
        app->RunHeadless(2);
    }
    // Three sold, the fourth refused; each brought 3 pieces of the event's tank besides its draw.
    EXPECT_EQ(shop.shopEventPieceRemainCount_2, 0);
    EXPECT_EQ(shop.shopEventPieceIndex_2, 7);
    EXPECT_GE(SaveData::invenData->GetInvenData(7)->remainPiece, piecesBefore + 9);
    EXPECT_FALSE(page->button_eventPiece[1]->Owner().ActiveSelf());
    EXPECT_TRUE(page->goEventPieceOff[1]->ActiveSelf());
    EXPECT_EQ(shop.shopEventPieceRemainCount_1, ConstValue::SHOP_ADS_DAYLIMIT);

    // Another event with other kinds: its boxes start from three again.
    LoginController::dic_noticeFlag[flag] = TodaysPieceEvent("4-8-9");
    page->UI_PieceEventTimeCheck();
    EXPECT_EQ(shop.shopEventPieceRemainCount_2, ConstValue::SHOP_ADS_DAYLIMIT);
    EXPECT_TRUE(page->button_eventPiece[1]->Owner().ActiveSelf());

    // No event: the section hides and every count is back.
    LoginController::dic_noticeFlag.erase(flag);
    page->UI_PieceEventTimeCheck();
    EXPECT_FALSE(page->PieceEventRunning());
    EXPECT_FALSE(page->goEventPiece->ActiveSelf());
    EXPECT_EQ(shop.shopEventPieceIndex_2, -1);
}

}  // namespace
}  // namespace lobbytest
