#pragma once
// Waits, in coarse steps of the device clock, until a point in time and then runs its callback once
// (the lobby's daily-gift marker). Disabling the object stops it.
#include <cstdint>

#include "player/Countdown.h"

class NotiTimeCheck : public Countdown {
public:
    // Seconds to wait before looking again for a remaining span in ticks; 0 when it is due.
    static double NextWaitSeconds(std::int64_t span);

protected:
    std::int64_t Now() const override;
    double WaitSeconds(std::int64_t span) const override { return NextWaitSeconds(span); }
};
