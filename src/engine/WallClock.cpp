/*
 * Supplies the machine's clock through the WallClock interface, from one shared instance made on
 * first use.
 */
#include "engine/WallClock.h"

namespace engine {

namespace {
class SystemClock final : public WallClock {
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
};
}  // namespace

const WallClock& WallClock::System() {
    static const SystemClock clock;
    return clock;
}

}  // namespace engine
