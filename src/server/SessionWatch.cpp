/*
 * Counts sign-ins per player under one mutex and lets waiting threads sleep until their player's
 * count moves, the time runs out or Stop ends the wait.
 */
#include "server/SessionWatch.h"

void SessionWatch::SignedIn(std::int64_t player) {
    {
        std::lock_guard lock(mutex_);
        ++signIns_[player];
    }
    changed_.notify_all();
}

bool SessionWatch::Wait(std::int64_t player, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Comparing with this count keeps spurious wake-ups and other players' sign-ins from ending
    // the wait.
    std::uint64_t seen = signIns_[player];
    return changed_.wait_for(lock, timeout, [&] { return stopped_ || signIns_[player] != seen; }) && !stopped_;
}

void SessionWatch::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

bool SessionWatch::Stopped() {
    std::lock_guard lock(mutex_);
    return stopped_;
}
