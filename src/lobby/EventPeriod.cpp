#include "lobby/EventPeriod.h"

#include <algorithm>

#include "player/TimeTicks.h"

namespace {

constexpr double kFarCheckSeconds = 216000.0;

// Whole seconds of a span that is under an hour; at least one, so that a boundary being reached
// is looked at once it has passed rather than in a loop of zero waits.
double SecondsOf(std::int64_t span) { return std::max(1.0, static_cast<double>(span / TimeTicks::kPerSecond)); }

// The wait for a boundary still ahead: exact within the hour, else until it comes within the hour,
// at most the far-check period.
double WaitFor(std::int64_t span) {
    if (span < TimeTicks::kPerHour) return SecondsOf(span);
    return std::min(kFarCheckSeconds, SecondsOf(span - TimeTicks::kPerHour) + 1.0);
}

}  // namespace

std::optional<EventPeriod> EventPeriod::Parse(std::string_view flag, int year) {
    const auto period = NoticeFlags::ParsePeriod(flag);
    if (!period) return std::nullopt;
    return Of(*period, year);
}

EventPeriod EventPeriod::Of(const NoticeFlags::Period& period, int year) {
    EventPeriod p;
    p.start = period.start;
    p.end = period.end;
    p.startTicks = TimeTicks::FromCivil(year, p.start.month, p.start.day, p.start.hour, p.start.minute, 0);
    p.endTicks = TimeTicks::FromCivil(year, p.end.month, p.end.day, p.end.hour, p.end.minute, 0);
    return p;
}

int EventPeriod::YearOf(std::int64_t ticks) {
    // Days since 1970-01-01, then the civil year (proleptic Gregorian).
    std::int64_t z = (ticks - TimeTicks::kUnixEpoch) / TimeTicks::kPerDay;
    if ((ticks - TimeTicks::kUnixEpoch) % TimeTicks::kPerDay < 0) --z;
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    return static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::optional<double> EventPeriod::NextCheckSeconds(std::int64_t toStart, std::int64_t toEnd) {
    if (toStart >= 0) return WaitFor(toStart);
    if (toEnd >= 0) return WaitFor(toEnd);
    return std::nullopt;
}
