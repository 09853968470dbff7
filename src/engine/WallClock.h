#pragma once
// The wall clock that time rules read: dates, daily resets, fuel charges, in-dates. The game and the
// embedded back-end take one from whoever starts them, so a tool can move time on for both at once.
#include <chrono>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~WallClock() = default;
    virtual TimePoint Now() const = 0;

    // The machine's own clock.
    static const WallClock& System();
};

}  // namespace engine
