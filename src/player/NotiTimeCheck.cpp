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

void NotiTimeCheck::Init(std::int64_t remainTime, std::function<void()> callback) {
    _remainTime = remainTime;
    _callback = std::move(callback);
    StopRoutine(_co);
    _co = StartRoutine(TimeCheck());
}

void NotiTimeCheck::OnDisable() { StopRoutine(_co); }

engine::Routine NotiTimeCheck::TimeCheck() {
    for (;;) {
        const double wait = NextWaitSeconds(_remainTime - ServerClock::Shared().DeviceNow());
        if (wait <= 0) {
            _co = {};
            if (auto callback = _callback) callback();
            co_return;
        }
        co_await engine::RealSeconds{wait};
    }
}
