/*
 * Converts between calendar dates, wall-clock time, text and ticks of 100 nanoseconds counted from
 * 0001-01-01 00:00. Two day-number helpers do the calendar arithmetic, and the public functions
 * combine whole days with the time of day or split them apart. Device time and text with a zone
 * become local time; text without a zone is taken as it stands.
 */
#include "player/TimeTicks.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Days since 0001-01-01 of a proleptic Gregorian date (the civil-from-days method, shifted so that
// March is the first month and the leap day ends the year).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // An era is a block of 400 years or 146097 days; the - 399 makes the division round down for
    // negative years, so yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * month + 2) / 5 gives the days before a month counted from March as 0: 31 for April,
    // 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr std::int64_t kDaysTo0001 = 306;  // 0000-03-01 to 0001-01-01
    // For 0001-01-01 the shifted year is 0 and doy is 306, so 306 - 306 gives day 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - kDaysTo0001;
}

// The inverse of DaysFromCivil: day 0 becomes 306 after the shift, which gives mp 10 and d 1, so
// 0001-01-01.
void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
    days += 306;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // The corrections take out the leap days, so the last day of a leap year stays in it: doe 1460
    // gives 1459 / 365 = 3, where 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

long LocalOffsetSeconds(std::time_t at) {
    std::tm local{};
    // The offset is in seconds east of UTC with daylight saving included; a failed conversion
    // counts as UTC.
    if (!localtime_r(&at, &local)) return 0;
    return local.tm_gmtoff;
}

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view s, std::size_t& pos, int count, int& out) {
    if (pos + static_cast<std::size_t>(count) > s.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        char c = s[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(count);
    out = v;
    return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::int64_t TimeTicks::FromSeconds(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * kPerSecond)); }

double TimeTicks::ToSeconds(std::int64_t span) { return static_cast<double>(span) / kPerSecond; }

std::int64_t TimeTicks::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kPerDay + hour * kPerHour +
           minute * kPerMinute + second * kPerSecond;
}

// Adding kPerDay and taking the remainder again makes it non-negative, so times before year 1 also
// round down to midnight.
std::int64_t TimeTicks::DatePart(std::int64_t t) { return t - ((t % kPerDay) + kPerDay) % kPerDay; }

TimeTicks::Weekday TimeTicks::DayOfWeek(std::int64_t t) {
    // 1 January of year 1 was a Monday.
    const std::int64_t days = DatePart(t) / kPerDay;
    // Day 0 gives 1, Monday; Sunday is 0.
    return static_cast<Weekday>(((days + 1) % 7 + 7) % 7);
}

std::int64_t TimeTicks::DeviceNow() { return FromWallTime(std::chrono::system_clock::now()); }

std::int64_t TimeTicks::FromWallTime(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count();
    const std::time_t secs = system_clock::to_time_t(now);
    return kUnixEpoch + micros * 10 + LocalOffsetSeconds(secs) * kPerSecond;
}

std::int64_t TimeTicks::UtcToLocal(std::int64_t utcTicks) {
    // The offset is looked up for the given instant, not for now, so daylight saving follows the
    // date being converted.
    const std::int64_t unixSeconds = (utcTicks - kUnixEpoch) / kPerSecond;
    return utcTicks + LocalOffsetSeconds(static_cast<std::time_t>(unixSeconds)) * kPerSecond;
}

std::optional<std::int64_t> TimeTicks::ParseDateTime(std::string_view s) {
    std::size_t p = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!ReadDigits(s, p, 4, y) || !Expect(s, p, '-') || !ReadDigits(s, p, 2, mo) || !Expect(s, p, '-') ||
        !ReadDigits(s, p, 2, d))
        return std::nullopt;
    if (p >= s.size() || (s[p] != 'T' && s[p] != 't' && s[p] != ' ')) return std::nullopt;
    ++p;
    if (!ReadDigits(s, p, 2, h) || !Expect(s, p, ':') || !ReadDigits(s, p, 2, mi) || !Expect(s, p, ':') ||
        !ReadDigits(s, p, 2, sec))
        return std::nullopt;
    // The month is tested before DaysInMonth uses it as an index; 29 February passes only in leap
    // years, and second 60 is refused.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    std::int64_t fraction = 0;
    if (p < s.size() && s[p] == '.') {
        ++p;
        std::int64_t scale = kPerSecond;
        const std::size_t start = p;
        // For ".25" this adds 2 * 1000000 and 5 * 100000, which is 2500000 ticks or a quarter
        // second.
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
            scale /= 10;
            fraction += (s[p] - '0') * scale;  // digits past the 7th add nothing
            ++p;
        }
        if (p == start) return std::nullopt;
    }
    const std::int64_t wall = FromCivil(y, mo, d, h, mi, sec) + fraction;
    if (p == s.size()) return wall;
    std::int64_t offset = 0;
    if (s[p] == 'Z' || s[p] == 'z') {
        ++p;
    } else if (s[p] == '+' || s[p] == '-') {
        const int sign = s[p] == '-' ? -1 : 1;
        ++p;
        int oh = 0, om = 0;
        if (!ReadDigits(s, p, 2, oh)) return std::nullopt;
        if (p < s.size() && s[p] == ':') ++p;
        if (!ReadDigits(s, p, 2, om) || oh > 14 || om > 59) return std::nullopt;
        offset = sign * (oh * kPerHour + om * kPerMinute);
    } else {
        return std::nullopt;
    }
    if (p != s.size()) return std::nullopt;
    // The offset is how far the text runs ahead of UTC, so it is subtracted: 12:00+02:00 is 10:00
    // UTC, which then becomes local time.
    return UtcToLocal(wall - offset);
}

std::string TimeTicks::Format(std::int64_t t) {
    int y = 0, m = 0, d = 0;
    const std::int64_t date = DatePart(t);
    CivilFromDays(date / kPerDay, y, m, d);
    // DatePart rounds down, so rest is never negative and stays below one day; fractions of a
    // second are dropped from the text.
    const std::int64_t rest = t - date;
    char buf[80];  // room for any int in every field, so a far year is written whole
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, static_cast<int>(rest / kPerHour),
                  static_cast<int>(rest % kPerHour / kPerMinute), static_cast<int>(rest % kPerMinute / kPerSecond));
    return buf;
}
