#pragma once
// The player's base record: nickname, level and experience, fuel, gems, gold and the fuel-ad and
// daily-gift timers. Every operation that changes a stored field marks the record changed; the
// observable copies of fuel, its charge stamp, gems and gold are what the interface follows.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/OrderedMap.h"
#include "player/SubjectValue.h"

struct LevelData;

class BaseData {
public:
    // A new player's record; the times come from the server clock.
    BaseData();
    BaseData(const BaseData&) = delete;
    BaseData& operator=(const BaseData&) = delete;

    // Stored fields, in the order of the stored text.
    int version;
    std::string nickname;  // empty while the player has none
    int userLevel = 1;
    int userExp = 0;
    int curFuel;
    std::int64_t fuelLastChargeTime;
    int curGem;
    std::int64_t curGold;
    std::int64_t fuelAdsNextResetTime;
    std::int64_t fuelAdsRemainTime;
    int fuelAdsRemainCount;
    int dailyGiftClaim = 0;
    std::int64_t dailyGiftNextTime;
    bool bBasedataChanged = false;
    // Not stored: refreshed from the fields above by LoadDataSet.
    SubjectValue<int> curFuelValue;
    SubjectValue<std::int64_t> fuelLastChargeTimeValue;
    SubjectValue<int> curGemValue;
    SubjectValue<std::int64_t> curGoldValue;
    int noticeAndRewardIndex = 0;

    void LoadDataSet();
    void SetNickname(const std::string& nick);  // does not mark the record changed

    // Refused (false, nothing changes) when the amount would fall below zero.
    bool SetGem(int value);
    bool SetGold(std::int64_t value);
    // Paying, buying or a time charge of fuel; see the fuel rules in the source.
    bool SetFuel(int value, bool isTimeCharge);
    void SetFuelLastChargeTime(std::int64_t value, bool uiUpdate);

    void SetFuelAdsTime(std::int64_t value);
    bool UpdateFuelResetTime();
    bool SetFuelAdsCount(int value);
    void UpdateDailyNextTime();

    // True when at least one level was gained; the level table is the "ExpUserLevel" table.
    bool AddUserExp(int addexp);
    bool AddUserExp(int addexp, const OrderedMap<int, LevelData>& levels);

    std::string ToJson() const;
    // A new record overwritten by the members of `text`; none (and `error` set) when the text is not
    // a JSON object or a member has the wrong type.
    static std::unique_ptr<BaseData> FromJson(std::string_view text, std::string& error);
};
