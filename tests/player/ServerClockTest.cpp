/*
 * Checks tick arithmetic and date parsing, then a clock that remembers a server time together with
 * the device time at which it arrived. From that pair it works out the current time as the server
 * time plus what the device clock has advanced since. Each clock test builds its own ServerClock
 * on a fake device, and a source that holds back the answer lets the test decide when and how the
 * request is answered. The last test runs the same request as an engine routine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "player/ServerClock.h"
#include "player/TimeTicks.h"

namespace {

using T = TimeTicks;

TEST(TimeTicksTest, CalendarArithmetic) {
    // Ticks count from the first day of year 1, so the Unix epoch is a large positive value and
    // not zero.
    EXPECT_EQ(T::FromCivil(1, 1, 1), 0);
    EXPECT_EQ(T::FromCivil(1970, 1, 1), T::kUnixEpoch);
    EXPECT_EQ(T::FromCivil(2024, 3, 1) - T::FromCivil(2024, 2, 28), 2 * T::kPerDay);  // leap year
    EXPECT_EQ(T::FromCivil(2023, 3, 1) - T::FromCivil(2023, 2, 28), 1 * T::kPerDay);
    EXPECT_EQ(T::DatePart(T::FromCivil(2024, 5, 6, 23, 59, 59)), T::FromCivil(2024, 5, 6));
    EXPECT_EQ(T::Format(T::FromCivil(2024, 12, 31, 7, 8, 9)), "2024-12-31 07:08:09");
}

TEST(TimeTicksTest, DayOfWeek) {
    struct Case {
        int y, m, d;
        TimeTicks::Weekday day;
    };
    const Case cases[] = {
        {1, 1, 1, T::Monday},        {2024, 5, 6, T::Monday},    {2024, 5, 12, T::Sunday},
        {2000, 2, 29, T::Tuesday},  {1970, 1, 1, T::Thursday},  {2025, 1, 4, T::Saturday},
    };
    // The hour 13 is there to show that the time of day does not shift the weekday.
    for (const Case& c : cases)
        EXPECT_EQ(T::DayOfWeek(T::FromCivil(c.y, c.m, c.d, 13)), c.day) << c.y << "-" << c.m << "-" << c.d;
}

TEST(TimeTicksTest, ParsesLocalAndZonedTexts) {
    EXPECT_EQ(T::ParseDateTime("2024-05-06T10:00:00"), T::FromCivil(2024, 5, 6, 10));
    EXPECT_EQ(T::ParseDateTime("2024-05-06 10:00:00.5"), T::FromCivil(2024, 5, 6, 10) + T::kPerSecond / 2);
    // The next three texts name the same instant: 19:00 at +09:00 and 05:30 at -04:30 are both
    // 10:00 UTC. Zoned texts are converted to local time, while the ones above without a zone are
    // taken as they stand.
    const std::int64_t utc = T::FromCivil(2024, 5, 6, 10);
    EXPECT_EQ(T::ParseDateTime("2024-05-06T10:00:00.000Z"), T::UtcToLocal(utc));
    EXPECT_EQ(T::ParseDateTime("2024-05-06T19:00:00+09:00"), T::UtcToLocal(utc));
    EXPECT_EQ(T::ParseDateTime("2024-05-06T05:30:00-0430"), T::UtcToLocal(utc));
    // Besides impossible dates, the parser refuses a date without a time, hour 24, a fraction
    // without digits, text after the zone and a one-digit offset.
    for (const char* bad : {"", "2024-05-06", "2024-13-01T00:00:00", "2023-02-29T00:00:00", "2024-05-06T24:00:00",
                            "2024-05-06T10:00:00Zjunk", "2024-05-06T10:00:00.", "now", "2024-05-06T10:00:00+9"})
        EXPECT_FALSE(T::ParseDateTime(bad).has_value()) << bad;
}

// Keeps the last request's answer for the test to give.
struct PendingSource : ServerTimeSource {
    ServerClock::TimeAnswer pending;
    void FetchServerTime(ServerClock::TimeAnswer answer) override { pending = std::move(answer); }
};

struct FakeDevice {
    std::int64_t now = T::FromCivil(2024, 5, 6, 9, 58);
    ServerClock::DeviceClock Clock() {
        // The function refers to this device, so the device must outlive the clock; the tests
        // declare it first for that reason.
        return [this] { return now; };
    }
};

TEST(ServerClockTest, DeviceTimeUntilTheBackendIsReady) {
    FakeDevice device;
    ServerClock clock(device.Clock());
    // A server time is accepted and kept before the back-end is ready, but it takes effect only
    // once SetBackendReady is called.
    EXPECT_TRUE(clock.ApplyServerTime("2024-05-06T10:00:00"));
    EXPECT_EQ(clock.GetServerTime(), device.now);  // not ready: the device decides
    clock.SetBackendReady(true);
    EXPECT_EQ(clock.GetServerTime(), T::FromCivil(2024, 5, 6, 10));
}

TEST(ServerClockTest, FetchedTimeIsCarriedForwardByTheDeviceClock) {
    FakeDevice device;
    ServerClock clock(device.Clock());
    clock.SetBackendReady(true);
    PendingSource source;
    auto& pending = source.pending;
    clock.SetTimeSource(&source);

    // Passing true sends a request. The value returned now is not checked, because the answer has
    // not come yet.
    clock.GetServerTime(true);
    ASSERT_TRUE(pending);
    pending(true, "2024-05-06T10:00:00");
    device.now += 2 * T::kPerMinute;
    // The answer paired server 10:00 with device 9:58. The device now shows 10:00, two minutes on,
    // so the server time is 10:02.
    EXPECT_EQ(clock.GetServerTime(), T::FromCivil(2024, 5, 6, 10, 2));
    EXPECT_EQ(clock.NextMidnight(), T::FromCivil(2024, 5, 7));
    EXPECT_EQ(clock.TodayMidnight(), T::FromCivil(2024, 5, 6));
}

TEST(ServerClockTest, AFailedOrUnreadableAnswerKeepsTheLastPair) {
    FakeDevice device;
    ServerClock clock(device.Clock());
    clock.SetBackendReady(true);
    ASSERT_TRUE(clock.ApplyServerTime("2024-05-06T10:00:00"));
    PendingSource source;
    auto& pending = source.pending;
    clock.SetTimeSource(&source);

    device.now += T::kPerMinute;
    clock.GetServerTime(true);
    // The time in this answer is readable, yet the failure flag alone must discard it. The second
    // answer is the opposite case, a success with unreadable text.
    pending(false, "2030-01-01T00:00:00");
    clock.GetServerTime(true);
    pending(true, "not a time");
    EXPECT_FALSE(clock.ApplyServerTime("10:00"));
    // The pair from before still counts: 10:00 plus the minute the device has moved.
    EXPECT_EQ(clock.GetServerTime(), T::FromCivil(2024, 5, 6, 10, 1));
}

TEST(ServerClockTest, AnAnswerArrivingAfterTheClockIsGoneIsDropped) {
    PendingSource source;
    auto& pending = source.pending;
    {
        ServerClock clock;
        clock.SetBackendReady(true);
        clock.SetTimeSource(&source);
        // The source now holds a callback that outlives the block, so the callback needs a way to
        // tell that its clock has been destroyed.
        clock.GetServerTime(true);
    }
    pending(true, "2024-05-06T10:00:00");  // must not touch the destroyed clock
}

}  // namespace

#include "PlayerTestSupport.h"

namespace {

using ClockRoutineTest = player_test::EngineFixture;

TEST_F(ClockRoutineTest, FetchEndsOnceTheAnswerIsIn) {
    FakeDevice device;
    ServerClock clock(device.Clock());
    clock.SetBackendReady(true);
    PendingSource source;
    auto& pending = source.pending;
    clock.SetTimeSource(&source);
    auto id = host.StartRoutine(clock.Fetch());
    eng->Step();
    // The routine keeps waiting over frames until the source calls back, and then ends on a
    // following step.
    EXPECT_TRUE(host.IsRoutineRunning(id));
    pending(true, "2024-05-06T10:00:00");
    eng->Step();
    EXPECT_FALSE(host.IsRoutineRunning(id));
    EXPECT_EQ(clock.Now(), T::FromCivil(2024, 5, 6, 10));

    // Without a ready back-end the routine finishes inside StartRoutine, before any frame.
    clock.SetBackendReady(false);  // nothing to ask: ends at once
    EXPECT_FALSE(host.IsRoutineRunning(host.StartRoutine(clock.Fetch())));
}

}  // namespace
