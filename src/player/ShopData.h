#pragma once
// The shop's state: the daily reset, ad offers with their limits and timers, the weekly package and
// the three daily sale slots.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ShopData {
public:
    // A new player's shop; the times come from the server clock.
    ShopData();

    // Stored fields, in the order of the stored text.
    int version;
    std::int64_t shopResetTime;
    std::int64_t shopAdsResetTime;
    int shopEventPieceIndex_1 = -1;
    int shopEventPieceIndex_2 = -1;
    int shopEventPieceIndex_3 = -1;
    int shopEventPieceRemainCount_1;
    int shopEventPieceRemainCount_2;
    int shopEventPieceRemainCount_3;
    std::int64_t shopGemAdsResetTime;
    std::int64_t shopGemAdsRemainTime;
    int shopGemAdsRemainCount;
    std::int64_t shopGoldAdsResetTime;
    std::int64_t shopGoldAdsRemainTime;
    int shopGoldAdsRemainCount;
    std::int64_t package1_resetTime = 0;
    bool bPackage1_Buy = false;
    std::string Package2_BuyCode;
    std::vector<int> shopDailyIndex;
    std::vector<int> shopDailyPieceIndex;
    std::vector<int> shopDailyCount;
    std::vector<int> shopDailyBuy;
    bool bShopdataChanged = false;
    // The store's transaction ids of the newest purchases granted, saved with their goods: a
    // purchase the store delivers again (its confirmation was lost) is known and not granted twice.
    std::vector<std::string> grantedPurchaseIds;
    static constexpr std::size_t kGrantedPurchasesKept = 20;

    void SetShopDailyItemReset();
    void SetShopResetTime();
    void SetShopAdsTime();
    void SetGemShopAdsTime(std::int64_t value);
    void SetGoldShopAdsTime(std::int64_t value);
    bool UpdateGemShopResetTime();
    bool UpdateGoldShopResetTime();
    // When the package time is unset or has passed: the next Monday 00:00, and not bought. Does not
    // mark the record changed.
    void SetPackageResetTime();

    bool WasPurchaseGranted(const std::string& transactionId) const;
    // Notes the purchase as granted (the oldest beyond the kept number goes) and marks the record
    // changed, so the id is saved in the same save as the goods.
    void NotePurchaseGranted(const std::string& transactionId);

    std::string ToJson() const;
    // A new shop overwritten by the members of `text`; none (and `error` set) when the text is not a
    // JSON object or a member has the wrong type.
    static std::unique_ptr<ShopData> FromJson(std::string_view text, std::string& error);
};
