/*
 * Ties the countdown to the shared server clock and a text component, and words the remaining span
 * in its two largest units, or in seconds alone below one minute.
 */
#include "player/RemainTimeText.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"

namespace {
std::string TwoGroups(long long a, const char* ua, long long b, const char* ub) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld%s %02lld%s", a, ua, b, ub);
    return buf;
}
}  // namespace

std::string RemainTimeText::FormatRemain(std::int64_t span) {
    using T = TimeTicks;
    if (span < 0) span = 0;  // a target already passed reads as zero, not as a negative count
    // Each unit is the remainder of the next larger one, cut off and not rounded: 90061 seconds
    // give 1, 1, 1 and 1, shown as "01D 01H". Less than a second left already reads "00S".
    const long long days = span / T::kPerDay;
    const long long hours = span % T::kPerDay / T::kPerHour;
    const long long minutes = span % T::kPerHour / T::kPerMinute;
    const long long seconds = span % T::kPerMinute / T::kPerSecond;
    if (days >= 1) return TwoGroups(days, "D", hours, "H");
    if (hours >= 1) return TwoGroups(hours, "H", minutes, "M");
    if (minutes >= 1) return TwoGroups(minutes, "M", seconds, "S");
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lldS", seconds);
    return buf;
}

void RemainTimeText::Init(std::int64_t remainTime, std::function<void()> callback) {
    // Looked up before the base starts, so that a Show during its Init already has a target.
    text_time = GetComponent<engine::Text>();
    Countdown::Init(remainTime, std::move(callback));
}

std::int64_t RemainTimeText::Now() const { return ServerClock::Shared().GetServerTime(); }

void RemainTimeText::Show(std::int64_t span) {
    if (auto* text = text_time.Get()) text->SetText(FormatRemain(span));
}
