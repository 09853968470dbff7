#include <gtest/gtest.h>

#include "lobby/EventPeriod.h"
#include "player/TimeTicks.h"
#include "ui/TextFormat.h"

namespace {

constexpr std::int64_t kSecond = TimeTicks::kPerSecond;

TEST(EventPeriodTest, ReadsTwoDatesInTheGivenYearAndRefusesAnythingElse) {
    const auto p = EventPeriod::Parse("3-1-0-0/3-15-23-59", 2027);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->startTicks, TimeTicks::FromCivil(2027, 3, 1, 0, 0, 0));
    EXPECT_EQ(p->endTicks, TimeTicks::FromCivil(2027, 3, 15, 23, 59, 0));
    EXPECT_EQ(p->end.minute, 59);
    for (const char* bad : {"null", "", "3-1-0-0", "3-1-0/3-15-23-59", "13-1-0-0/3-15-23-59", "3-1-0-0/3-15-24-0",
                            "3-1-0-x/3-15-23-59", "3-1-0-0/3-15-23-59-1", "-3-1-0-0/3-15-23-59"})
        EXPECT_FALSE(EventPeriod::Parse(bad, 2027)) << bad;
}

TEST(EventPeriodTest, YearOfACalendarPoint) {
    for (int year : {1, 1970, 2000, 2026, 2027, 2400})
        for (auto [month, day] : {std::pair{1, 1}, std::pair{2, 29}, std::pair{12, 31}}) {
            if (month == 2 && !(year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))) continue;
            EXPECT_EQ(EventPeriod::YearOf(TimeTicks::FromCivil(year, month, day, 23, 59, 59)), year) << year << "-" << month;
        }
}

TEST(EventPeriodTest, LooksAgainAtTheBoundaryWithinTheHourAndNeverAfterTheEnd) {
    const std::int64_t hour = TimeTicks::kPerHour;
    struct Case {
        std::int64_t toStart, toEnd;
        std::optional<double> wait;
    } cases[] = {
        {-hour, 10 * 60 * kSecond + 5 * kSecond, 605.0},         // open, ends in 10:05: exactly at the end
        {-hour, 3 * hour, 2 * 3600.0 + 1},                      // open, ends later: when the end is within the hour
        {-hour, 400 * hour, 216000.0},                          // open for days: the far check
        {20 * 60 * kSecond, 30 * hour, 1200.0},                 // opens in 20 minutes: exactly at the start
        {5 * hour, 30 * hour, 4 * 3600.0 + 1},                  // opens in 5 hours
        {-2 * hour, -hour, std::nullopt},                       // over: nothing more to look at
    };
    for (const Case& c : cases) EXPECT_EQ(EventPeriod::NextCheckSeconds(c.toStart, c.toEnd), c.wait) << c.toStart << " " << c.toEnd;
}

TEST(TextFormatTest, FillsNumberedPlacesWithPaddingAndLeavesTheRestAlone) {
    EXPECT_EQ(TextFormat::Fill("{0} / {1}", {29, 30}), "29 / 30");
    EXPECT_EQ(TextFormat::Fill("{0}/{1} {2:00}:{3:00}", {3, 1, 7, 5}), "3/1 07:05");
    EXPECT_EQ(TextFormat::Fill("{0:000}", {-7}), "-007");
    EXPECT_EQ(TextFormat::Fill("{1}{0}", std::vector<std::string>{"a", "b"}), "ba");
    // Places without a value, broken braces and plain text stay as written.
    EXPECT_EQ(TextFormat::Fill("{2} {x} {0", {1}), "{2} {x} {0");
    EXPECT_EQ(TextFormat::Fill("guideTitle{0}", {12}), "guideTitle12");
}

}  // namespace
