/*
 * Writes and reads fixed-width UTC texts and issues in-dates that keep rising even when the clock
 * stands still or goes back. Series does the issuing: it takes the current time, compares it with
 * the newest in-date found by Last, and steps one millisecond past that if needed. IssueSeries
 * then records the end of the series in the meta table, while IssueForRows leaves that to the rows
 * about to be inserted. Comparing texts stands in for comparing times because the fields have
 * fixed widths and run from year to millisecond.
 */
#include "backend/InDateClock.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "backend/BackendDatabase.h"

using namespace std::chrono;

// An empty source falls back to the system clock; passing one lets the caller control time.
InDateClock::InDateClock(Source now) : now_(now ? std::move(now) : Source([] { return system_clock::now(); })) {}

std::string InDateClock::Format(TimePoint t) {
    auto ms = time_point_cast<milliseconds>(t);
    // floor rounds towards the past, so an hour before 1970 becomes 23:00 of the day before and
    // not a negative time of day.
    auto day = floor<days>(ms);
    year_month_day ymd{day};
    hh_mm_ss hms{ms - day};
    const int year = static_cast<int>(ymd.year());
    const auto month = static_cast<unsigned>(ymd.month()), dayOfMonth = static_cast<unsigned>(ymd.day());
    const auto hour = static_cast<int>(hms.hours().count()), minute = static_cast<int>(hms.minutes().count()),
               second = static_cast<int>(hms.seconds().count()), milli = static_cast<int>(hms.subseconds().count());
    char text[32];
    // The fixed layout has room for four year digits only. A five-digit year makes a longer text,
    // which Parse refuses.
    if (year < 0 || year > 9999) {
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", year, month, dayOfMonth, hour,
                      minute, second, milli);
        return text;
    }
    // Digits written by hand: a save formats a few of these, and snprintf was most of their cost.
    auto put = [&text](int at, int value, int width) {
        // Fills the field from its last digit backwards, so leading zeros come by themselves: 7 in
        // width 3 becomes 007.
        for (int i = width - 1; i >= 0; --i, value /= 10) text[at + i] = static_cast<char>('0' + value % 10);
    };
    std::memcpy(text, "0000-00-00T00:00:00.000Z", 24);
    put(0, year, 4);
    put(5, static_cast<int>(month), 2);
    put(8, static_cast<int>(dayOfMonth), 2);
    put(11, hour, 2);
    put(14, minute, 2);
    put(17, second, 2);
    put(20, milli, 3);
    return std::string(text, 24);
}

std::optional<InDateClock::TimePoint> InDateClock::Parse(std::string_view s) {
    // Exactly the form Format writes.
    if (s.size() != 24 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' ||
        s[19] != '.' || s[23] != 'Z')
        return std::nullopt;
    // The number must use up the whole field: "1a" stops after one digit and is refused.
    auto num = [&](std::size_t at, std::size_t len, int& out) {
        auto [end, ec] = std::from_chars(s.data() + at, s.data() + at + len, out);
        return ec == std::errc{} && end == s.data() + at + len;
    };
    int y, mo, d, h, mi, sec, ms;
    if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) ||
        !num(17, 2, sec) || !num(20, 3, ms))
        return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Refuses days the calendar lacks, such as 30 February, and a leap second written as 60.
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    return TimePoint(sys_days{ymd} + hours{h} + minutes{mi} + seconds{sec} + milliseconds{ms});
}

std::string InDateClock::NowText() const {
    return Format(now_());
}

std::string InDateClock::After(const std::string& now, const std::string& previous) {
    // With both at .123Z the answer is .124Z. A `previous` that cannot be parsed cannot be
    // stepped, so `now` is returned as it is.
    if (now > previous) return now;
    auto t = Parse(previous);
    return t ? Format(*t + milliseconds{1}) : now;
}

std::string InDateClock::Issue(BackendDatabase& db) const {
    return IssueSeries(db, 1).front();
}

std::string InDateClock::Last(BackendDatabase& db) {
    std::string last;
    {
        SqliteStatement meta = db.Prepare("SELECT value FROM meta WHERE key = 'last_in_date'");
        if (meta.Step()) last = meta.Text(0);
    }
    SqliteStatement rows = db.Prepare("SELECT max(in_date) FROM game_rows");
    // max() over an empty table still returns a row, holding NULL, hence the check. Either source
    // may be the later one.
    if (rows.Step() && !rows.IsNull(0)) last = std::max(last, rows.Text(0));
    return last;
}

std::vector<std::string> InDateClock::Series(BackendDatabase& db, std::size_t count) const {
    if (count == 0) return {};
    std::vector<std::string> series{NowText()};
    if (std::string last = Last(db); !last.empty()) series[0] = After(series[0], last);
    if (count > 1) {
        const auto first = Parse(series[0]);
        // Counted from the first in-date, so seconds carry over properly: .998Z, .999Z, then .000Z
        // of the next second.
        for (std::size_t i = 1; i < count; ++i)
            series.push_back(first ? Format(*first + milliseconds{i}) : After(series.back(), series.back()));
    }
    return series;
}

// Overwrites without comparing, so callers must pass a text no earlier than the one stored.
void InDateClock::Record(BackendDatabase& db, const std::string& inDate) {
    db.Prepare("INSERT INTO meta(key, value) VALUES('last_in_date', ?1) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .Bind(1, inDate)
        .Run();
}

std::vector<std::string> InDateClock::IssueSeries(BackendDatabase& db, std::size_t count) const {
    std::vector<std::string> series = Series(db, count);
    // The last in-date is enough, since the next series has to start after it.
    if (!series.empty()) Record(db, series.back());
    return series;
}

std::vector<std::string> InDateClock::IssueForRows(BackendDatabase& db, std::size_t count) const {
    return Series(db, count);
}

void InDateClock::KeepBound(BackendDatabase& db) const {
    std::string last = Last(db);
    if (!last.empty()) Record(db, last);
}
