/*
 * Keeps the shop's saved state and turns it to and from JSON. The constructor fills a new shop
 * from the shared server clock, and the setters and daily updates later move the reset times
 * forward from that same clock. Most changes raise bShopdataChanged, but the package and slot
 * resets do not touch it. StoredFields names the saved members once for ToJson and FromJson, and
 * FromJson hands out a record only after its checks have passed.
 */
#include "player/ShopData.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <nlohmann/json.hpp>

#include "player/RecordJson.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "core/ConstValue.h"

namespace {
constexpr std::size_t kDailySlots = 3;

// Shared by the gem and gold ad offers: a passed reset time starts a new day of offers.
bool UpdateAdsDay(std::int64_t& resetTime, int& remainCount, bool& changed) {
    const ServerClock& clock = ServerClock::Shared();
    // A reset time equal to now still belongs to the running day; only a strictly earlier one
    // refills the count.
    if (resetTime >= clock.Now()) return false;
    resetTime = clock.NextMidnight();
    remainCount = ConstValue::SHOP_ADS_DAYLIMIT;
    changed = true;
    return true;
}

// The stored members, in declaration order: one list for writing and reading alike.
template <typename Record, typename F>
void StoredFields(Record& r, F&& f) {
    // These names are the keys in the saved text, so renaming one cuts it off from existing saves.
    // Record is a template parameter so that ToJson can pass a const shop and FromJson a mutable
    // one.
    f("version", r.version);
    f("shopResetTime", r.shopResetTime);
    f("shopAdsResetTime", r.shopAdsResetTime);
    f("shopEventPieceIndex_1", r.shopEventPieceIndex_1);
    f("shopEventPieceIndex_2", r.shopEventPieceIndex_2);
    f("shopEventPieceIndex_3", r.shopEventPieceIndex_3);
    f("shopEventPieceRemainCount_1", r.shopEventPieceRemainCount_1);
    f("shopEventPieceRemainCount_2", r.shopEventPieceRemainCount_2);
    f("shopEventPieceRemainCount_3", r.shopEventPieceRemainCount_3);
    f("shopGemAdsResetTime", r.shopGemAdsResetTime);
    f("shopGemAdsRemainTime", r.shopGemAdsRemainTime);
    f("shopGemAdsRemainCount", r.shopGemAdsRemainCount);
    f("shopGoldAdsResetTime", r.shopGoldAdsResetTime);
    f("shopGoldAdsRemainTime", r.shopGoldAdsRemainTime);
    f("shopGoldAdsRemainCount", r.shopGoldAdsRemainCount);
    f("package1_resetTime", r.package1_resetTime);
    f("bPackage1_Buy", r.bPackage1_Buy);
    f("Package2_BuyCode", r.Package2_BuyCode);
    f("shopDailyIndex", r.shopDailyIndex);
    f("shopDailyPieceIndex", r.shopDailyPieceIndex);
    f("shopDailyCount", r.shopDailyCount);
    f("shopDailyBuy", r.shopDailyBuy);
    f("bShopdataChanged", r.bShopdataChanged);
    f("grantedPurchaseIds", r.grantedPurchaseIds);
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
    // This computes a fresh time because package1_resetTime starts at 0, which counts as unset.
    // Neither call raises bShopdataChanged, so a new shop starts unmarked.
    SetPackageResetTime();
    SetShopDailyItemReset();
}

void ShopData::SetShopDailyItemReset() {
    // assign sets the length as well as the values, which keeps the one entry per slot that
    // FromJson insists on.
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

// The count is lowered without a check, so the caller must first make sure an offer is left, after
// UpdateGemShopResetTime has had its chance to refill it.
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
    // A time that has not passed keeps both itself and bPackage1_Buy, so repeated calls within a
    // week do not reopen the purchase.
    if (package1_resetTime != 0 && package1_resetTime >= now) return;
    // Days to the next Monday: 7 on a Monday, 6 on a Tuesday ... 1 on a Sunday.
    const int weekday = TimeTicks::DayOfWeek(now);
    const int days = weekday == TimeTicks::Sunday ? 1 : 8 - weekday;
    // Counting from midnight drops the time of day: Wednesday 15:00 has weekday 3, so 8 - 3 = 5
    // days after Wednesday 00:00 is Monday 00:00.
    package1_resetTime = TimeTicks::DatePart(now) + days * TimeTicks::kPerDay;
    bPackage1_Buy = false;
}

// An empty id never counts as granted, and an id already trimmed from the list is no longer
// recognised.
bool ShopData::WasPurchaseGranted(const std::string& transactionId) const {
    return !transactionId.empty() &&
           std::find(grantedPurchaseIds.begin(), grantedPurchaseIds.end(), transactionId) != grantedPurchaseIds.end();
}

void ShopData::NotePurchaseGranted(const std::string& transactionId) {
    if (transactionId.empty() || WasPurchaseGranted(transactionId)) return;
    grantedPurchaseIds.push_back(transactionId);
    // The size test also keeps end() minus the kept number inside the list. With 21 ids, end() -
    // 20 is the second, so just the oldest goes; a longer loaded list is cut to 20 at once.
    if (grantedPurchaseIds.size() > kGrantedPurchasesKept)
        grantedPurchaseIds.erase(grantedPurchaseIds.begin(),
                                 grantedPurchaseIds.end() - static_cast<std::ptrdiff_t>(kGrantedPurchasesKept));
    bShopdataChanged = true;
}

std::string ShopData::ToJson() const {
    nlohmann::ordered_json j;
    StoredFields(*this, [&](const char* name, const auto& field) { j[name] = field; });
    return j.dump();
}

std::unique_ptr<ShopData> ShopData::FromJson(std::string_view text, std::string& error) {
    RecordJson in("shopdata", text);
    auto r = std::make_unique<ShopData>();
    StoredFields(*r, [&](const char* name, auto& field) { in.Read(name, field); });
    // The shop reads every slot by position: a list of another length is a broken record.
    const std::pair<const char*, const std::vector<int>*> slots[] = {{"shopDailyIndex", &r->shopDailyIndex},
                                                                      {"shopDailyPieceIndex", &r->shopDailyPieceIndex},
                                                                      {"shopDailyCount", &r->shopDailyCount},
                                                                      {"shopDailyBuy", &r->shopDailyBuy}};
    for (const auto& [member, list] : slots)
        if (list->size() != kDailySlots) in.Fail(member, "does not hold one entry per daily slot (3)");
    // A new tick member needs an entry here as well as in StoredFields, or it is read without the
    // time check.
    const std::pair<const char*, std::int64_t> times[] = {
        {"shopResetTime", r->shopResetTime},           {"shopAdsResetTime", r->shopAdsResetTime},
        {"shopGemAdsResetTime", r->shopGemAdsResetTime}, {"shopGemAdsRemainTime", r->shopGemAdsRemainTime},
        {"shopGoldAdsResetTime", r->shopGoldAdsResetTime}, {"shopGoldAdsRemainTime", r->shopGoldAdsRemainTime},
        {"package1_resetTime", r->package1_resetTime}};
    for (const auto& [member, ticks] : times) in.CheckTime(member, ticks);
    // The reads and checks above all report into `in`, so one test covers them; error is left
    // untouched on success.
    if (!in.Ok()) {
        error = in.Error();
        return nullptr;
    }
    return r;
}
