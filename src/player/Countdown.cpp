#include "player/Countdown.h"

void Countdown::Init(std::int64_t remainTime, std::function<void()> callback) {
    _remainTime = remainTime;
    _callback = std::move(callback);
    StopRoutine(_co);
    _co = StartRoutine(TimeCheck());
}

void Countdown::OnDisable() { StopRoutine(_co); }

engine::Routine Countdown::TimeCheck() {
    for (;;) {
        const std::int64_t span = _remainTime - Now();
        Show(span);
        if (span <= 0) {
            // The callback may start a new countdown on this object; this one is over either way.
            _co = {};
            if (auto callback = _callback) callback();
            co_return;
        }
        const double wait = WaitSeconds(span);
        if (wait > 0)
            co_await engine::RealSeconds{wait};
        else
            co_await engine::NextFrame{};
    }
}
