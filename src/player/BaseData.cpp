/*
 * Holds the player's basic record: level, experience, fuel, currencies, and the timers for fuel
 * adds and daily gifts. The setters check a change, apply it to the stored field, copy it to the
 * observable value where there is one, and mark the record changed so that the save picks it up.
 * Times come from ServerClock and are kept in ticks. ToJson and FromJson share one field list, and
 * after loading, LoadDataSet publishes the stored values to the subscribers.
 */
#include "player/BaseData.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "data/DataTable.h"
#include "data/LevelData.h"
#include "player/PlayerTables.h"
#include "player/RecordJson.h"
#include "player/RecordLog.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "core/ConstValue.h"

namespace {
// Sums that would leave the range of the field are refused like a negative result.
bool CheckedSum(std::int64_t a, std::int64_t b, std::int64_t max, std::int64_t& out) {
    // The overflow test must come before the range test, because a wrapped sum could land inside
    // the range. A negative a + b is refused too, so a balance of 30 cannot pay 50.
    if (__builtin_add_overflow(a, b, &out)) return false;
    return out >= 0 && out <= max;
}

// The stored members, in declaration order: one list for writing and reading alike.
template <typename Record, typename F>
void BaseStoredFields(Record& r, F&& f) {
    f("version", r.version);
    f("nickname", r.nickname);
    f("userLevel", r.userLevel);
    f("userExp", r.userExp);
    f("curFuel", r.curFuel);
    f("fuelLastChargeTime", r.fuelLastChargeTime);
    f("curGem", r.curGem);
    f("curGold", r.curGold);
    f("fuelAdsNextResetTime", r.fuelAdsNextResetTime);
    f("fuelAdsRemainTime", r.fuelAdsRemainTime);
    f("fuelAdsRemainCount", r.fuelAdsRemainCount);
    f("dailyGiftClaim", r.dailyGiftClaim);
    f("dailyGiftNextTime", r.dailyGiftNextTime);
    f("bBasedataChanged", r.bBasedataChanged);
    f("noticeAndRewardIndex", r.noticeAndRewardIndex);
}
}  // namespace

BaseData::BaseData() {
    const ServerClock& clock = ServerClock::Shared();
    const std::int64_t now = clock.Now();
    version = SaveData::version;
    curFuel = ConstValue::FUEL_MAX;
    fuelLastChargeTime = now;
    curGem = ConstValue::START_REDGEM;
    curGold = ConstValue::START_BALANCE;
    fuelAdsNextResetTime = clock.NextMidnight();
    fuelAdsRemainTime = now;
    fuelAdsRemainCount = ConstValue::FUEL_SHOP_ADS_DAYLIMIT;
    // Today's midnight: the first daily gift is ready at once.
    dailyGiftNextTime = clock.TodayMidnight();
    // The observables start equal to the stored fields, with false so that subscribers are not
    // told during construction.
    curFuelValue.Set(curFuel, false);
    fuelLastChargeTimeValue.Set(fuelLastChargeTime, false);
    curGemValue.Set(curGem, false);
    curGoldValue.Set(curGold, false);
}

void BaseData::LoadDataSet() {
    curFuelValue.Set(curFuel);
    fuelLastChargeTimeValue.Set(fuelLastChargeTime);
    curGemValue.Set(curGem);
    curGoldValue.Set(curGold);
}

void BaseData::SetNickname(const std::string& nick) { nickname = nick; }

// The value is a change, not a new balance: negative spends, positive adds. A refusal returns
// false with the balance, the observable and the changed mark untouched.
bool BaseData::SetGem(int value) {
    std::int64_t next = 0;
    if (!CheckedSum(curGem, value, std::numeric_limits<int>::max(), next)) return false;
    curGem = static_cast<int>(next);
    curGemValue.Set(curGem);
    bBasedataChanged = true;
    return true;
}

bool BaseData::SetGold(std::int64_t value) {
    std::int64_t next = 0;
    if (!CheckedSum(curGold, value, std::numeric_limits<std::int64_t>::max(), next)) return false;
    curGold = next;
    curGoldValue.Set(curGold);
    bBasedataChanged = true;
    return true;
}

// Adds or spends fuel. A time charge stops at the maximum and is refused when fuel is already
// full, while other gains may go beyond it.
bool BaseData::SetFuel(int value, bool isTimeCharge) {
    std::int64_t next = 0;
    if (!CheckedSum(curFuel, value, std::numeric_limits<int>::max(), next)) return false;
    // The charge clock starts when fuel falls below the maximum.
    if (curFuel >= ConstValue::FUEL_MAX && next < ConstValue::FUEL_MAX) {
        fuelLastChargeTime = ServerClock::Shared().Now();
        fuelLastChargeTimeValue.Set(fuelLastChargeTime);
    }
    if (isTimeCharge) {
        if (curFuel >= ConstValue::FUEL_MAX) return false;
        curFuel = static_cast<int>(std::min<std::int64_t>(next, ConstValue::FUEL_MAX));
    } else {
        curFuel = static_cast<int>(next);  // bought or rewarded fuel may exceed the maximum
    }
    curFuelValue.Set(curFuel);
    // A time charge is sent at once; the save only sends a record marked changed, so mark it first.
    bBasedataChanged = true;
    if (isTimeCharge) SaveData::StartSaveAll();
    return true;
}

void BaseData::SetFuelLastChargeTime(std::int64_t value, bool uiUpdate) {
    // This form sets the observable to the value it already holds; the argument is ignored and no
    // stored field changes.
    if (uiUpdate) {
        fuelLastChargeTimeValue.Set(fuelLastChargeTimeValue.value());
        return;
    }
    const std::int64_t period = ConstValue::FUEL_CHARGE_TIME * TimeTicks::kPerSecond;
    // The charge time is given in seconds and the clock in ticks, hence the conversion above.
    // Until a full period has passed since the last charge the call does nothing.
    if (ServerClock::Shared().Now() < fuelLastChargeTime + period) return;
    fuelLastChargeTime = value;
    fuelLastChargeTimeValue.Set(fuelLastChargeTime);
    bBasedataChanged = true;
}

void BaseData::SetFuelAdsTime(std::int64_t value) {
    fuelAdsRemainTime = value;
    bBasedataChanged = true;
}

bool BaseData::UpdateFuelResetTime() {
    const ServerClock& clock = ServerClock::Shared();
    // Refills the daily count once the stored midnight has passed; at that exact tick it still
    // counts as the old day. The new reset time is the next midnight from now, so several missed
    // days give one refill.
    if (fuelAdsNextResetTime >= clock.Now()) return false;
    fuelAdsNextResetTime = clock.NextMidnight();
    fuelAdsRemainCount = ConstValue::FUEL_SHOP_ADS_DAYLIMIT;
    bBasedataChanged = true;
    return true;
}

bool BaseData::SetFuelAdsCount(int value) {
    // The value is added to the count, so -1 uses up one. The day is not looked at here;
    // UpdateFuelResetTime does the refill.
    if (fuelAdsRemainCount == 0) return false;
    fuelAdsRemainCount += value;
    bBasedataChanged = true;
    return true;
}

// Moves to the next gift without testing whether the current one is due, so that test belongs to
// the caller. A claim index outside the cycle starts again at 0.
void BaseData::UpdateDailyNextTime() {
    // A seven-day cycle: 0, 1, ... 6, then 0 again.
    dailyGiftClaim = dailyGiftClaim >= 6 || dailyGiftClaim < 0 ? 0 : dailyGiftClaim + 1;
    dailyGiftNextTime = ServerClock::Shared().NextMidnight();
    bBasedataChanged = true;
}

// False can mean that the tables are not loaded as well as that no level was gained; the log tells
// them apart.
bool BaseData::AddUserExp(int addexp) {
    const DataTable* tables = PlayerTables::Get();
    if (!tables) {
        RecordLog::Error("AddUserExp: the data tables are not loaded");
        return false;
    }
    return AddUserExp(addexp, tables->dic_LevelData);
}

bool BaseData::AddUserExp(int addexp, const OrderedMap<int, LevelData>& levels) {
    if (levels.empty()) return false;
    int maxLevel = std::numeric_limits<int>::min();
    // The top level is the largest key, so the table need not be sorted.
    for (const auto& [level, row] : levels) maxLevel = std::max(maxLevel, level);
    auto need = [&](int level, int& out) {
        const LevelData* row = levels.Find(level);
        if (!row) {
            RecordLog::Error("ExpUserLevel: no row for level " + std::to_string(level) + " (column userLevel)");
            return false;
        }
        out = row->userExp;
        return true;
    };
    int needMax = 0, needNow = 0;
    // The rows for the top and the current level are looked up before anything changes, so a
    // missing one leaves the record as it was.
    if (!need(maxLevel, needMax)) return false;
    if (userLevel == maxLevel && userExp == needMax) return false;
    if (!need(userLevel, needNow)) return false;

    // Added in 64 bits and capped at the int limit, so a huge reward cannot wrap to a negative
    // amount.
    userExp = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(userExp) + addexp, std::numeric_limits<int>::max()));
    if (userLevel == maxLevel && userExp >= needMax) {
        userExp = needMax;
        return false;
    }
    bool gained = false;
    // userExp counts progress within the current level, so each step pays that level's need and
    // keeps the rest. If level 1 needs 100, level 2 needs 150 and level 3 needs 200, then 280 at
    // level 1 leaves 180 at level 2 and 30 at level 3, where it stops.
    while (userExp >= needNow) {
        if (userLevel < maxLevel) {
            userExp -= needNow;
            ++userLevel;
            gained = true;
        }
        // At the top level the experience bar stays full.
        if (userLevel >= maxLevel) {
            userExp = needMax;
            break;
        }
        // The need must be read again for the new level. If its row is missing, the levels gained
        // so far are kept and the loop ends.
        if (!need(userLevel, needNow)) break;
    }
    bBasedataChanged = true;
    return gained;
}

std::string BaseData::ToJson() const {
    // The ordered type keeps the keys in the order of the field list; the plain json type would
    // sort them by name.
    nlohmann::ordered_json j;
    BaseStoredFields(*this, [&](const char* name, const auto& field) { j[name] = field; });
    return j.dump();
}

std::unique_ptr<BaseData> BaseData::FromJson(std::string_view text, std::string& error) {
    // Fields are read into a record that starts with the defaults of a new player. Errors gather
    // in the reader and are tested once after the time checks, so a bad text yields null and a
    // message rather than a half-filled record.
    RecordJson in("basedata", text);
    auto r = std::make_unique<BaseData>();
    BaseStoredFields(*r, [&](const char* name, auto& field) { in.Read(name, field); });
    in.CheckTime("fuelLastChargeTime", r->fuelLastChargeTime);
    in.CheckTime("fuelAdsNextResetTime", r->fuelAdsNextResetTime);
    in.CheckTime("fuelAdsRemainTime", r->fuelAdsRemainTime);
    in.CheckTime("dailyGiftNextTime", r->dailyGiftNextTime);
    if (!in.Ok()) {
        error = in.Error();
        return nullptr;
    }
    // The observable copies follow the stored fields (LoadDataSet tells the subscribers).
    r->curFuelValue.Set(r->curFuel, false);
    r->fuelLastChargeTimeValue.Set(r->fuelLastChargeTime, false);
    r->curGemValue.Set(r->curGem, false);
    r->curGoldValue.Set(r->curGold, false);
    return r;
}
