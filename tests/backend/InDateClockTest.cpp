#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "backend/InDateClock.h"

namespace {

using namespace std::chrono;

// The texts the library's formatting gives: in-dates written by earlier builds sort with new ones
// only while the digits are the same.
std::string Reference(InDateClock::TimePoint t) {
    auto ms = time_point_cast<milliseconds>(t);
    auto day = floor<days>(ms);
    year_month_day ymd{day};
    hh_mm_ss hms{ms - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()), static_cast<int>(hms.subseconds().count()));
    return text;
}

TEST(InDateClockTest, FormatWritesTheSameTextsAsBeforeAndParseReadsThemBack) {
    const sys_days days[] = {sys_days{1970y / 1 / 1}, sys_days{1999y / 12 / 31}, sys_days{2000y / 2 / 29},
                             sys_days{2021y / 6 / 20}, sys_days{2199y / 12 / 31}, sys_days{1969y / 7 / 20}};
    const milliseconds times[] = {0ms, 1ms, 999ms, hours{9} + minutes{5} + seconds{7} + 40ms,
                                  hours{23} + minutes{59} + seconds{59} + 999ms};
    for (sys_days day : days) {
        for (milliseconds time : times) {
            const InDateClock::TimePoint t{day + time};
            const std::string text = InDateClock::Format(t);
            EXPECT_EQ(text, Reference(t));
            EXPECT_EQ(InDateClock::Parse(text), t) << text;
        }
    }
    EXPECT_EQ(InDateClock::Format(InDateClock::TimePoint(milliseconds(1624183872345))), "2021-06-20T10:11:12.345Z");
}

}  // namespace
