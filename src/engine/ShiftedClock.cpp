/*
 * Adds positive steps atomically to the shift; zero or negative ones are ignored.
 */
#include "engine/ShiftedClock.h"

namespace engine {

void ShiftedClock::Advance(std::chrono::milliseconds by) {
    if (by.count() > 0) shift_ += by.count();
}

}  // namespace engine
