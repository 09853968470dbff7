#pragma once
// A wall clock running a set amount ahead of another: moving it on makes every reader see that much
// more time passed, as after a real wait. Readers may sit on other threads (the back-end's worker).
#include <atomic>

#include "engine/WallClock.h"

namespace engine {

class ShiftedClock final : public WallClock {
public:
    explicit ShiftedClock(const WallClock& base = WallClock::System()) : base_(base) {}

    TimePoint Now() const override { return base_.Now() + Shift(); }
    // Only forward: time rules never see time go back.
    void Advance(std::chrono::milliseconds by);
    std::chrono::milliseconds Shift() const { return std::chrono::milliseconds(shift_.load()); }

private:
    const WallClock& base_;
    std::atomic<std::chrono::milliseconds::rep> shift_{0};
};

}  // namespace engine
