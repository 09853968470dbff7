/*
 * Exercises the player's base record: currency, fuel, experience, daily gift, advert counter and
 * the stored JSON text. Plain fields such as curGold hold the stored state, and matching value
 * objects such as curGoldValue notify listeners. A successful setter updates both and marks the
 * record with bBasedataChanged, which the saving step clears once the row is sent. Time comes from
 * the test's deviceNow, so periods pass by changing that variable, and steps of the engine or
 * Frames let components and saving run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"
#include "player/BaseData.h"
#include "player/FuelCharge.h"
#include "player/FuelTimeText.h"
#include "LogCapture.h"
#include "RecordTestSupport.h"

namespace {

using player_test::LogCapture;
using player_test::RecordFixture;
using T = TimeTicks;

// Binds to the record that is current when the test starts. Tests that call SaveData::InitData in
// a loop fetch the record again through SaveData::baseData instead of using this reference.
struct BaseDataTest : RecordFixture {
    BaseData& base = *SaveData::baseData;
};

TEST_F(BaseDataTest, NewPlayerValues) {
    EXPECT_EQ(base.version, 2);
    EXPECT_EQ(base.userLevel, 1);
    EXPECT_EQ(base.curFuel, 30);
    EXPECT_EQ(base.curGem, 500);
    EXPECT_EQ(base.curGold, 100000);
    EXPECT_EQ(base.fuelLastChargeTime, deviceNow);
    EXPECT_EQ(base.fuelAdsNextResetTime, T::FromCivil(2024, 5, 7));
    EXPECT_EQ(base.dailyGiftNextTime, T::FromCivil(2024, 5, 6));  // the first gift is ready at once
    EXPECT_EQ(base.fuelAdsRemainCount, 20);
    EXPECT_EQ(base.curGoldValue.value(), 100000);
    EXPECT_FALSE(base.bBasedataChanged);
}

// The setters take an amount to add, not a new balance. A refusal must leave no trace: the field,
// the listeners and the changed mark all stay as they were.
TEST_F(BaseDataTest, CurrencyRefusals) {
    base.curGold = 300;
    base.curGem = 10;
    int calls = 0;
    base.curGoldValue.onNotify().Add([&](std::int64_t) { ++calls; });
    base.curGemValue.onNotify().Add([&](int) { ++calls; });
    EXPECT_FALSE(base.SetGold(-500));
    EXPECT_FALSE(base.SetGem(-11));
    // 300 + INT64_MAX does not fit into 64 bits, so the range has to be checked before adding;
    // signed overflow is undefined behaviour.
    EXPECT_FALSE(base.SetGold(INT64_MAX));  // would overflow
    EXPECT_FALSE(base.SetGem(INT32_MAX));
    EXPECT_EQ(base.curGold, 300);
    EXPECT_EQ(base.curGem, 10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(base.bBasedataChanged);

    // Spending the exact balance is allowed, which sets the limit at zero and not above it.
    EXPECT_TRUE(base.SetGold(-300));
    EXPECT_EQ(base.curGold, 0);
    EXPECT_EQ(base.curGoldValue.value(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(base.bBasedataChanged);
}

// The maximum is 30. The charge clock restarts only when a payment takes fuel from the maximum or
// above to below it; restarting it at 29 would throw away time already waited.
TEST_F(BaseDataTest, FuelCases) {
    struct Case {
        int start, value;
        bool timeCharge, result;
        int after;
        bool stampRestarted;
    };
    const Case cases[] = {
        {30, -5, false, true, 25, true},    // paying from full starts the charge clock
        {28, 5, true, true, 30, false},     // a time charge stops at the maximum
        {28, 10, false, true, 38, false},   // bought fuel has no cap
        {31, -2, false, true, 29, true},    // from above the maximum to below it
        {30, 3, true, false, 30, false},    // no time charge at the maximum
        {3, -5, false, false, 3, false},    // not enough fuel
        {29, -5, false, true, 24, false},   // already charging: the clock goes on
    };
    for (const Case& c : cases) {
        SaveData::InitData();
        BaseData& b = *SaveData::baseData;
        b.curFuel = c.start;
        // An old stamp makes a restart visible, since the stamp either jumps to deviceNow or stays
        // an hour behind.
        b.fuelLastChargeTime = deviceNow - T::kPerHour;
        std::vector<int> seen;
        b.curFuelValue.onNotify().Add([&](int v) { seen.push_back(v); });
        EXPECT_EQ(b.SetFuel(c.value, c.timeCharge), c.result) << c.start << " " << c.value;
        EXPECT_EQ(b.curFuel, c.after) << c.start << " " << c.value;
        EXPECT_EQ(b.fuelLastChargeTime, c.stampRestarted ? deviceNow : deviceNow - T::kPerHour) << c.start;
        // A success notifies exactly once, with the amount after capping: 28 + 5 arrives as 30,
        // not 33.
        EXPECT_EQ(seen.size(), c.result ? 1u : 0u);
        if (c.result) {
            EXPECT_EQ(seen.back(), c.after);
        }
    }
}

// The test never asks for a save itself, so the single row must come from the time charge. The
// cleared mark shows that the change counts as saved.
TEST_F(BaseDataTest, ATimeChargeSavesEveryRecordAtOnce) {
    base.curFuel = 28;
    ASSERT_TRUE(base.SetFuel(5, true));
    Frames(3);
    ASSERT_EQ(rows[DATA_TYPE::E_BASE].size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(rows[DATA_TYPE::E_BASE][0])["curFuel"], 30);
    EXPECT_FALSE(base.bBasedataChanged);
}

// A period lasts 720 seconds. At 719 the stamp stays and the record is not marked; one second
// later the stamp moves to the present.
TEST_F(BaseDataTest, ChargeStampMovesOnlyAfterAFullPeriod) {
    base.fuelLastChargeTime = deviceNow - 719 * T::kPerSecond;
    base.SetFuelLastChargeTime(deviceNow, false);
    EXPECT_EQ(base.fuelLastChargeTime, deviceNow - 719 * T::kPerSecond);
    EXPECT_FALSE(base.bBasedataChanged);
    deviceNow += T::kPerSecond;
    base.SetFuelLastChargeTime(deviceNow, false);
    EXPECT_EQ(base.fuelLastChargeTime, deviceNow);
    EXPECT_EQ(base.fuelLastChargeTimeValue.value(), deviceNow);
    EXPECT_TRUE(base.bBasedataChanged);

    int calls = 0;
    base.fuelLastChargeTimeValue.onNotify().Add([&](std::int64_t v) {
        ++calls;
        EXPECT_EQ(v, deviceNow);
    });
    // With true as second argument the 0 is ignored: listeners receive the current stamp again and
    // the field keeps its value.
    base.SetFuelLastChargeTime(0, true);  // only republishes
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(base.fuelLastChargeTime, deviceNow);
}

// Catches up after time away. Of 1800 seconds, two periods use 1440 and the remaining 360 stay
// credited, so the new stamp is 360 seconds before now. Moving it to the present instead would
// lose half a point.
TEST_F(BaseDataTest, RechargeAddsWholePeriodsAndKeepsTheRest) {
    base.curFuel = 28;
    base.fuelLastChargeTime = deviceNow - 30 * T::kPerMinute;
    base.LoadDataSet();
    FuelCharge::Cal_FuelChargeTime();
    EXPECT_EQ(base.curFuel, 30);  // 1800 s / 720 s = 2.5 -> 2 points
    EXPECT_EQ(base.fuelLastChargeTime, deviceNow - 360 * T::kPerSecond);
    Frames(3);
    ASSERT_EQ(rows[DATA_TYPE::E_BASE].size(), 1u);
    auto sent = nlohmann::json::parse(rows[DATA_TYPE::E_BASE][0]);
    EXPECT_EQ(sent["curFuel"], 30);
    EXPECT_EQ(sent["fuelLastChargeTime"], deviceNow - 360 * T::kPerSecond);

    // 700 seconds are short of the 720 for one point, so fuel stays at 10.
    base.fuelLastChargeTime = deviceNow - 700 * T::kPerSecond;  // not yet a whole period
    base.curFuel = 10;
    base.LoadDataSet();
    FuelCharge::Cal_FuelChargeTime();
    EXPECT_EQ(base.curFuel, 10);
}

TEST_F(BaseDataTest, FuelTextCountsDownFromTwelveMinutes) {
    // Goes from 30 to 25, which restarts the clock at deviceNow; the text can then start at a full
    // twelve minutes.
    ASSERT_TRUE(base.SetFuel(-5, false));
    auto& obj = scene.CreateRoot("FuelTime");
    auto& text = obj.AddComponent<engine::Text>();
    // The text is already right without a step, so the component fills it in when it is added.
    obj.AddComponent<FuelTimeText>();
    EXPECT_EQ(text.GetText(), "12:00");
    // 720 - 61 leaves 659 seconds, shown as 10:59. Adding those 659 below completes the period
    // exactly.
    deviceNow += 61 * T::kPerSecond;
    eng->Step();
    EXPECT_EQ(text.GetText(), "10:59");
    deviceNow += 659 * T::kPerSecond;  // the period ends: one point comes back
    eng->Step();
    EXPECT_EQ(base.curFuel, 26);
    // The point arrives in one step, and the text is checked for the fresh countdown after
    // another.
    eng->Step();
    EXPECT_EQ(text.GetText(), "12:00");
}

// AddUserExp returns true only if the level rises. From level 1, 350 points pay 100 and 200 for
// two levels and leave 50. From level 3, 250 + 500 - 300 leaves 450, which the top level caps at
// 400.
TEST_F(BaseDataTest, ExperienceAcrossLevelsAndAtTheCap) {
    struct Case {
        int level, exp, add;
        bool gained;
        int levelAfter, expAfter;
        bool changed;
    };
    // Needs: level 1: 100, 2: 200, 3: 300, 4 (top): 400.
    const Case cases[] = {
        {1, 0, 50, false, 1, 50, true},
        {1, 0, 350, true, 3, 50, true},     // two levels, the rest kept
        {3, 250, 500, true, 4, 400, true},  // reaching the top fills the bar
        {4, 390, 20, false, 4, 400, false}, // at the top: capped, not marked
        {4, 400, 10, false, 4, 400, false}, // full at the top: nothing at all
    };
    for (const Case& c : cases) {
        SaveData::InitData();
        BaseData& b = *SaveData::baseData;
        b.userLevel = c.level;
        b.userExp = c.exp;
        EXPECT_EQ(b.AddUserExp(c.add), c.gained) << c.level << "/" << c.exp << "+" << c.add;
        EXPECT_EQ(b.userLevel, c.levelAfter) << c.level << "/" << c.exp << "+" << c.add;
        EXPECT_EQ(b.userExp, c.expAfter) << c.level << "/" << c.exp << "+" << c.add;
        EXPECT_EQ(b.bBasedataChanged, c.changed) << c.level << "/" << c.exp << "+" << c.add;
    }
}

// The claim counter wraps from 6 to 0. The clock stands still during the eight calls, and the next
// gift time is still just the following day, so it is not pushed on by a day per call.
TEST_F(BaseDataTest, DailyGiftRunsASevenDayCycle) {
    std::vector<int> claims;
    for (int i = 0; i < 8; ++i) {
        base.UpdateDailyNextTime();
        claims.push_back(base.dailyGiftClaim);
    }
    EXPECT_EQ(claims, (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 1}));
    EXPECT_EQ(base.dailyGiftNextTime, T::FromCivil(2024, 5, 7));
}

// A spent counter refuses another advert, and a reset before its time changes nothing. One second
// past midnight it returns to 20, and the next reset moves to the following midnight.
TEST_F(BaseDataTest, FuelAdCountResetsOnlyAfterItsTime) {
    base.fuelAdsRemainCount = 0;
    EXPECT_FALSE(base.SetFuelAdsCount(-1));
    EXPECT_FALSE(base.UpdateFuelResetTime());
    deviceNow = T::FromCivil(2024, 5, 7, 0, 0, 1);
    EXPECT_TRUE(base.UpdateFuelResetTime());
    EXPECT_EQ(base.fuelAdsRemainCount, 20);
    EXPECT_EQ(base.fuelAdsNextResetTime, T::FromCivil(2024, 5, 8));
    EXPECT_TRUE(base.SetFuelAdsCount(-1));
    EXPECT_EQ(base.fuelAdsRemainCount, 19);
}

TEST_F(BaseDataTest, StoredTextHasTheFieldsInDeclarationOrderAndRoundTrips) {
    // The quotes test escaping, and the gold amount below needs more than 32 bits.
    base.nickname = "Tanker \"1\"";
    base.userLevel = 3;
    base.curGold = 12'345'678'901;
    base.fuelLastChargeTime = T::FromCivil(2024, 5, 6, 11);
    base.dailyGiftClaim = 4;
    base.noticeAndRewardIndex = 7;
    base.bBasedataChanged = true;
    const std::string text = base.ToJson();

    std::vector<std::string> keys;
    // ordered_json keeps the order of the text; plain nlohmann::json would sort the keys and hide
    // a changed order.
    const auto parsed = nlohmann::ordered_json::parse(text);
    for (auto& [k, v] : parsed.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "nickname", "userLevel", "userExp", "curFuel",
                                              "fuelLastChargeTime", "curGem", "curGold", "fuelAdsNextResetTime",
                                              "fuelAdsRemainTime", "fuelAdsRemainCount", "dailyGiftClaim",
                                              "dailyGiftNextTime", "bBasedataChanged", "noticeAndRewardIndex"}));

    std::string error;
    auto back = BaseData::FromJson(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->ToJson(), text);
    // The value object has no key of its own in the text, so loading must fill it from curGold.
    EXPECT_EQ(back->curGoldValue.value(), 12'345'678'901);
    EXPECT_TRUE(back->bBasedataChanged);  // a stored record always comes back marked changed
}

// Missing keys fall back to new player values, and unknown keys cause no error, so a text with a
// different set of fields still loads.
TEST_F(BaseDataTest, AbsentMembersKeepNewPlayerValuesAndUnknownOnesAreIgnored) {
    std::string error;
    auto back = BaseData::FromJson(R"({"curGem": 42, "someday": [1, 2]})", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->curGem, 42);
    EXPECT_EQ(back->curGold, 100000);
    EXPECT_EQ(back->curFuel, 30);
}

TEST_F(BaseDataTest, BrokenStoredTextsAreRejectedAndTheHeldRecordStays) {
    base.curGold = 777;
    const std::string before = base.ToJson();
    const std::string good = before;
    struct Case {
        std::string text, mentions;
    };
    // Wrong types are refused, not converted: 1.5 is not cut to 1, and 1 is not taken as true.
    // 3000000000 is above the 32-bit limit of 2147483647, and 18446744073709551615 does not fit a
    // signed 64-bit integer. The next two do fit, yet are refused as times.
    const std::vector<Case> cases = {
        {"not json at all", "not JSON"},
        {good.substr(0, good.size() / 2), "cut short"},
        {"[1, 2, 3]", "not a JSON object"},
        {R"({"curGold": "lots"})", "curGold"},
        {R"({"curGem": 1.5})", "curGem"},
        {R"({"curGem": 3000000000})", "curGem"},
        {R"({"bBasedataChanged": 1})", "bBasedataChanged"},
        {R"({"nickname": 5})", "nickname"},
        {R"({"fuelLastChargeTime": 18446744073709551615})", "fuelLastChargeTime"},
        {R"({"fuelLastChargeTime": -9223372036854775808})", "fuelLastChargeTime"},
        {R"({"dailyGiftNextTime": 3155378976000000000})", "dailyGiftNextTime"},
        {R"({"curFuel": 10} trailing)", "not JSON"},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps an error logged for an earlier text from satisfying the
        // check for this one.
        LogCapture log;
        EXPECT_FALSE(SaveData::LoadBaseDataText(c.text)) << c.text;
        // Compares the whole record, so fields read before the error was found must not leak into
        // the held one.
        EXPECT_EQ(SaveData::baseData->ToJson(), before) << c.text;
        EXPECT_NE(SaveData::LastRecordError().find(c.mentions), std::string::npos) << SaveData::LastRecordError();
        EXPECT_TRUE(log.ErrorContains("basedata")) << c.text;
    }
}

}  // namespace
