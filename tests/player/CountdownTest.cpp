/*
 * Drives a countdown text, a notification wait and timed reserved actions by stepping the engine
 * while a hand-moved device clock advances by the same amount. The table tests check the pure
 * span-to-text and span-to-wait functions without an engine. The fixture tests build a component
 * in a scene, start it with Init and then watch how often its callback runs. They share one
 * process-wide ServerClock, which the fixture points at its own field and detaches again at the
 * end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "player/NotiTimeCheck.h"
#include "player/RemainTimeText.h"
#include "player/ServerClock.h"
#include "player/TimeController.h"
#include "player/TimeTicks.h"
#include "PlayerTestSupport.h"

namespace {

using T = TimeTicks;

// The shared clock on a device clock that the test moves by hand.
struct CountdownClockTest : player_test::EngineFixture {
    std::int64_t deviceNow = T::FromCivil(2024, 5, 6, 12);
    CountdownClockTest() { ServerClock::Shared().SetDeviceClock([this] { return deviceNow; }); }
    // The shared clock outlives the fixture, and the function it holds captures this, so it has to
    // be replaced before deviceNow goes away.
    ~CountdownClockTest() override { ServerClock::Shared().SetDeviceClock({}); }
    // One frame of `seconds`, the device clock moving along.
    void Advance(double seconds) {
        // The clock moves before the step, so components updated in this frame already see the
        // time at the frame's end.
        deviceNow += T::FromSeconds(seconds);
        eng->Step(seconds);
    }
};

TEST(RemainTimeTextFormat, PicksTheTwoLargestUnits) {
    struct Case {
        std::int64_t span;
        const char* text;
    };
    // Smaller units are cut off, not rounded: 59.5 seconds reads "59S", and 59 minutes after 23
    // hours disappear. A span below zero reads like zero.
    const Case cases[] = {
        {T::kPerDay + 5 * T::kPerHour, "01D 05H"},
        {12 * T::kPerDay + 23 * T::kPerHour + 59 * T::kPerMinute, "12D 23H"},
        {T::kPerHour + 30 * T::kPerMinute, "01H 30M"},
        {5 * T::kPerMinute + 7 * T::kPerSecond, "05M 07S"},
        {59 * T::kPerSecond + T::kPerSecond / 2, "59S"},
        {0, "00S"},
        {-3 * T::kPerSecond, "00S"},
    };
    for (const Case& c : cases) EXPECT_EQ(RemainTimeText::FormatRemain(c.span), c.text);
}

TEST_F(CountdownClockTest, RemainTimeTextCountsDownAndCallsBackOnce) {
    auto& obj = scene.CreateRoot("Timer");
    auto& text = obj.AddComponent<engine::Text>();
    auto& timer = obj.AddComponent<RemainTimeText>();
    int calls = 0;
    timer.Init(deviceNow + 2 * T::kPerSecond, [&] { ++calls; });
    // Init writes the text at once, before any frame has run.
    EXPECT_EQ(text.GetText(), "02S");
    Advance(1.0);
    EXPECT_EQ(text.GetText(), "01S");
    Advance(1.0);
    EXPECT_EQ(text.GetText(), "00S");
    EXPECT_EQ(calls, 1);
    Advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(CountdownClockTest, RemainTimeTextStopsWhenDisabled) {
    auto& obj = scene.CreateRoot("Timer");
    obj.AddComponent<engine::Text>();
    auto& timer = obj.AddComponent<RemainTimeText>();
    int calls = 0;
    timer.Init(deviceNow + T::kPerSecond, [&] { ++calls; });
    obj.SetActive(false);
    // The one-second target passes while the object is inactive, and activating it again does not
    // make up for the missed callback.
    Advance(5.0);
    obj.SetActive(true);
    Advance(1.0);
    EXPECT_EQ(calls, 0);
}

TEST(NotiTimeCheckSteps, CoarseStepsForFarTargets) {
    struct Case {
        std::int64_t span;
        double wait;
    };
    // Two minutes give a step of 60 while 90 seconds already give 1, so the wait gets finer before
    // the target is near. Zero or a past target needs no wait.
    const Case cases[] = {
        {3 * T::kPerDay, 86400},
        {T::kPerDay + 3 * T::kPerHour, 3600},
        {T::kPerDay + 30 * T::kPerSecond, 1},  // one day but small hour and minute parts
        {2 * T::kPerMinute, 60},
        {90 * T::kPerSecond, 1},
        {0, 0},
        {-T::kPerDay, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NotiTimeCheck::NextWaitSeconds(c.span), c.wait) << c.span;
}

TEST_F(CountdownClockTest, NotiTimeCheckFollowsTheDeviceClockNotTheServerClock) {
    ServerClock::Shared().SetBackendReady(true);
    ServerClock::Shared().ApplyServerTime("2030-01-01T00:00:00");  // far ahead: must not matter
    auto& check = scene.CreateRoot("Noti").AddComponent<NotiTimeCheck>();
    int calls = 0;
    // The target is 121 seconds away. The first frame leaves 61, the sixty short ones leave 1, and
    // the last two frames carry the clock past it.
    check.Init(deviceNow + 2 * T::kPerMinute + T::kPerSecond, [&] { ++calls; });
    Advance(60.0);  // the first wait is a minute
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 60; ++i) Advance(1.0);
    EXPECT_EQ(calls, 0);
    Advance(1.0);
    Advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(CountdownClockTest, ReservedActionsRunUntilTheirEnd) {
    auto& tc = scene.CreateRoot("TimeController").AddComponent<TimeController>();
    tc.Init();
    EXPECT_EQ(TimeController::instance.Get(), &tc);
    int timed = 0, forever = 0;
    tc.AddReserveAction("timed", [&] { ++timed; }, 0.3f);
    // An end of zero means no end: this action is still reserved after a full second of frames.
    tc.AddReserveAction("forever", [&] { ++forever; }, 0.0f);
    tc.AddReserveAction("timed", [&] { timed += 100; }, 5.0f);  // the first reservation stays
    for (int i = 0; i < 10; ++i) Advance(0.1);
    EXPECT_FALSE(tc.HasReserveAction("timed"));
    // The range leaves room for float rounding of 0.1 steps against 0.3. The upper bound also
    // proves that the second "timed" action never ran, since one call would add 100.
    EXPECT_GE(timed, 3);
    EXPECT_LE(timed, 5);
    EXPECT_TRUE(tc.HasReserveAction("forever"));
    const int before = forever;
    tc.SubReserveAction("forever");
    Advance(0.1);
    Advance(0.1);
    EXPECT_EQ(forever, before);
}

}  // namespace
