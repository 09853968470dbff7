#pragma once
// A wall clock running a set amount ahead of another: moving it on makes every reader see that much
// more time passed, as after a real wait.
#include "engine/WallClock.h"

namespace engine {

class ShiftedClock final : public WallClock {
public:
    explicit ShiftedClock(const WallClock& base = WallClock::System()) : base_(base) {}

    TimePoint Now() const override { return base_.Now() + shift_; }
    // Only forward: time rules never see time go back.
    void Advance(std::chrono::milliseconds by);
    std::chrono::milliseconds Shift() const { return shift_; }

private:
    const WallClock& base_;
    std::chrono::milliseconds shift_{0};
};

}  // namespace engine
