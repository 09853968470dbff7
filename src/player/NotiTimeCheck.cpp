#include "player/NotiTimeCheck.h"

#include "player/ServerClock.h"
#include "player/TimeTicks.h"

double NotiTimeCheck::NextWaitSeconds(std::int64_t span) {
    using T = TimeTicks;
    // Whole days, then the hour and minute parts of the span: far targets are looked at rarely.
    if (span / T::kPerDay >= 2) return 86400;
    if (span % T::kPerDay / T::kPerHour >= 2) return 3600;
    if (span % T::kPerHour / T::kPerMinute >= 2) return 60;
    if (span <= 0) return 0;
    return 1;
}

// The device clock, not the server time.
std::int64_t NotiTimeCheck::Now() const { return ServerClock::Shared().DeviceNow(); }
