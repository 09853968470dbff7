#pragma once
// Points in time as 64-bit ticks of 100 ns since 00:00 on 1 January of year 1, read on the device's
// local clock (the form the save records store), and the calendar arithmetic the reset rules need.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TimeTicks {
public:
    static constexpr std::int64_t kPerSecond = 10'000'000;
    static constexpr std::int64_t kPerMinute = 60 * kPerSecond;
    static constexpr std::int64_t kPerHour = 60 * kPerMinute;
    static constexpr std::int64_t kPerDay = 24 * kPerHour;
    // The last tick of 9999-12-31, the latest point in time a record may hold.
    static constexpr std::int64_t kMaxValue = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00 in ticks.
    static constexpr std::int64_t kUnixEpoch = 621'355'968'000'000'000;

    // 0 Sunday, 1 Monday ... 6 Saturday.
    enum Weekday { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

    static std::int64_t FromSeconds(double seconds);
    static double ToSeconds(std::int64_t span);

    // Ticks of a calendar date and time; the fields are not checked.
    static std::int64_t FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static std::int64_t DatePart(std::int64_t t);  // 00:00 of the same day
    static Weekday DayOfWeek(std::int64_t t);

    // The device's wall clock, local time.
    static std::int64_t DeviceNow();
    // A UTC point in time on the device's local clock (its offset at that moment).
    static std::int64_t UtcToLocal(std::int64_t utcTicks);

    // "YYYY-MM-DDTHH:MM:SS[.fff][Z|+HH:MM|-HH:MM]" (a space may stand for the "T"). A text with a zone
    // designator is converted to local time; one without is taken as local time. None when unreadable.
    static std::optional<std::int64_t> ParseDateTime(std::string_view text);

    // "YYYY-MM-DD HH:MM:SS", for log lines.
    static std::string Format(std::int64_t t);
};
