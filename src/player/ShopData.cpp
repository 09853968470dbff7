#include "player/ShopData.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "player/RecordJson.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "shell/ConstValue.h"

namespace {
constexpr std::size_t kDailySlots = 3;

// Shared by the gem and gold ad offers: a passed reset time starts a new day of offers.
bool UpdateAdsDay(std::int64_t& resetTime, int& remainCount, bool& changed) {
    const ServerClock& clock = ServerClock::Shared();
    if (resetTime >= clock.Now()) return false;
    resetTime = clock.NextMidnight();
    remainCount = ConstValue::SHOP_ADS_DAYLIMIT;
    changed = true;
    return true;
}
}  // namespace

ShopData::ShopData() {
    const ServerClock& clock = ServerClock::Shared();
    const std::int64_t now = clock.Now();
    version = SaveData::version;
    shopResetTime = clock.NextMidnight();
    shopAdsResetTime = now;
    shopEventPieceRemainCount_1 = shopEventPieceRemainCount_2 = shopEventPieceRemainCount_3 =
        ConstValue::SHOP_ADS_DAYLIMIT;
    shopGemAdsResetTime = clock.NextMidnight();
    shopGemAdsRemainTime = now;
    shopGemAdsRemainCount = ConstValue::SHOP_ADS_DAYLIMIT;
    shopGoldAdsResetTime = clock.NextMidnight();
    shopGoldAdsRemainTime = now;
    shopGoldAdsRemainCount = ConstValue::SHOP_ADS_DAYLIMIT;
    SetPackageResetTime();
    SetShopDailyItemReset();
}

void ShopData::SetShopDailyItemReset() {
    for (auto* list : {&shopDailyIndex, &shopDailyPieceIndex, &shopDailyCount, &shopDailyBuy})
        list->assign(kDailySlots, 0);
}

void ShopData::SetShopResetTime() {
    shopResetTime = ServerClock::Shared().NextMidnight();
    bShopdataChanged = true;
}

void ShopData::SetShopAdsTime() {
    shopAdsResetTime = ServerClock::Shared().Now() + ConstValue::SHOP_ADS_RESET_TIME * TimeTicks::kPerHour;
    bShopdataChanged = true;
}

void ShopData::SetGemShopAdsTime(std::int64_t value) {
    shopGemAdsRemainTime = value;
    --shopGemAdsRemainCount;
    bShopdataChanged = true;
}

void ShopData::SetGoldShopAdsTime(std::int64_t value) {
    shopGoldAdsRemainTime = value;
    --shopGoldAdsRemainCount;
    bShopdataChanged = true;
}

bool ShopData::UpdateGemShopResetTime() { return UpdateAdsDay(shopGemAdsResetTime, shopGemAdsRemainCount, bShopdataChanged); }

bool ShopData::UpdateGoldShopResetTime() {
    return UpdateAdsDay(shopGoldAdsResetTime, shopGoldAdsRemainCount, bShopdataChanged);
}

void ShopData::SetPackageResetTime() {
    const std::int64_t now = ServerClock::Shared().Now();
    if (package1_resetTime != 0 && package1_resetTime >= now) return;
    // Days to the next Monday: 7 on a Monday, 6 on a Tuesday ... 1 on a Sunday.
    const int weekday = TimeTicks::DayOfWeek(now);
    const int days = weekday == TimeTicks::Sunday ? 1 : 8 - weekday;
    package1_resetTime = TimeTicks::DatePart(now) + days * TimeTicks::kPerDay;
    bPackage1_Buy = false;
}

std::string ShopData::ToJson() const {
    nlohmann::ordered_json j;
    j["version"] = version;
    j["shopResetTime"] = shopResetTime;
    j["shopAdsResetTime"] = shopAdsResetTime;
    j["shopEventPieceIndex_1"] = shopEventPieceIndex_1;
    j["shopEventPieceIndex_2"] = shopEventPieceIndex_2;
    j["shopEventPieceIndex_3"] = shopEventPieceIndex_3;
    j["shopEventPieceRemainCount_1"] = shopEventPieceRemainCount_1;
    j["shopEventPieceRemainCount_2"] = shopEventPieceRemainCount_2;
    j["shopEventPieceRemainCount_3"] = shopEventPieceRemainCount_3;
    j["shopGemAdsResetTime"] = shopGemAdsResetTime;
    j["shopGemAdsRemainTime"] = shopGemAdsRemainTime;
    j["shopGemAdsRemainCount"] = shopGemAdsRemainCount;
    j["shopGoldAdsResetTime"] = shopGoldAdsResetTime;
    j["shopGoldAdsRemainTime"] = shopGoldAdsRemainTime;
    j["shopGoldAdsRemainCount"] = shopGoldAdsRemainCount;
    j["package1_resetTime"] = package1_resetTime;
    j["bPackage1_Buy"] = bPackage1_Buy;
    j["Package2_BuyCode"] = Package2_BuyCode;
    j["shopDailyIndex"] = shopDailyIndex;
    j["shopDailyPieceIndex"] = shopDailyPieceIndex;
    j["shopDailyCount"] = shopDailyCount;
    j["shopDailyBuy"] = shopDailyBuy;
    j["bShopdataChanged"] = bShopdataChanged;
    return j.dump();
}

std::unique_ptr<ShopData> ShopData::FromJson(std::string_view text, std::string& error) {
    RecordJson in("shopdata", text);
    auto r = std::make_unique<ShopData>();
    in.Read("version", r->version);
    in.Read("shopResetTime", r->shopResetTime);
    in.Read("shopAdsResetTime", r->shopAdsResetTime);
    in.Read("shopEventPieceIndex_1", r->shopEventPieceIndex_1);
    in.Read("shopEventPieceIndex_2", r->shopEventPieceIndex_2);
    in.Read("shopEventPieceIndex_3", r->shopEventPieceIndex_3);
    in.Read("shopEventPieceRemainCount_1", r->shopEventPieceRemainCount_1);
    in.Read("shopEventPieceRemainCount_2", r->shopEventPieceRemainCount_2);
    in.Read("shopEventPieceRemainCount_3", r->shopEventPieceRemainCount_3);
    in.Read("shopGemAdsResetTime", r->shopGemAdsResetTime);
    in.Read("shopGemAdsRemainTime", r->shopGemAdsRemainTime);
    in.Read("shopGemAdsRemainCount", r->shopGemAdsRemainCount);
    in.Read("shopGoldAdsResetTime", r->shopGoldAdsResetTime);
    in.Read("shopGoldAdsRemainTime", r->shopGoldAdsRemainTime);
    in.Read("shopGoldAdsRemainCount", r->shopGoldAdsRemainCount);
    in.Read("package1_resetTime", r->package1_resetTime);
    in.Read("bPackage1_Buy", r->bPackage1_Buy);
    in.Read("Package2_BuyCode", r->Package2_BuyCode);
    in.Read("shopDailyIndex", r->shopDailyIndex);
    in.Read("shopDailyPieceIndex", r->shopDailyPieceIndex);
    in.Read("shopDailyCount", r->shopDailyCount);
    in.Read("shopDailyBuy", r->shopDailyBuy);
    in.Read("bShopdataChanged", r->bShopdataChanged);
    // The shop reads every slot by position: a list of another length is a broken record.
    const std::pair<const char*, const std::vector<int>*> slots[] = {{"shopDailyIndex", &r->shopDailyIndex},
                                                                      {"shopDailyPieceIndex", &r->shopDailyPieceIndex},
                                                                      {"shopDailyCount", &r->shopDailyCount},
                                                                      {"shopDailyBuy", &r->shopDailyBuy}};
    for (const auto& [member, list] : slots)
        if (list->size() != kDailySlots) in.Fail(member, "does not hold one entry per daily slot (3)");
    if (!in.Ok()) {
        error = in.Error();
        return nullptr;
    }
    return r;
}
