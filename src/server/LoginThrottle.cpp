/*
 * Counts failed sign-ins per key and blocks a key for a time that doubles with each further
 * failure. Callers ask WaitSeconds first, then report the outcome with Failed or Succeeded; mutex_
 * guards the shared entries_.
 */
#include "server/LoginThrottle.h"

#include <algorithm>

namespace {
constexpr std::size_t kForgetCheckSize = 10000;
}

int LoginThrottle::WaitSeconds(const std::vector<std::string>& keys, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Clock::duration wait{};
    for (const auto& key : keys) {
        auto it = entries_.find(key);
        if (it != entries_.end() && it->second.blockedUntil > now) wait = std::max(wait, it->second.blockedUntil - now);
    }
    if (wait == Clock::duration{}) return 0;
    // Rounded up, so a remaining 200 ms reads as 1 and not as "no wait".
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(wait).count());
}

void LoginThrottle::Failed(const std::vector<std::string>& keys, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (entries_.size() > kForgetCheckSize) ForgetOld(now);
    for (const auto& key : keys) {
        Entry& e = entries_[key];
        if (e.failures > 0 && now - e.last > kForget) e = Entry{};
        ++e.failures;
        e.last = now;
        if (e.failures >= kFreeFailures) {
            // The failure that reaches kFreeFailures waits kFirstWait, two more make it four times
            // that. The cap of 16 keeps the shift within int.
            int doublings = std::min(e.failures - kFreeFailures, 16);
            auto wait = std::min<Clock::duration>(kFirstWait * (1 << doublings), kLongestWait);
            e.blockedUntil = now + wait;
        }
    }
}

void LoginThrottle::Succeeded(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

// The caller must hold mutex_.
void LoginThrottle::ForgetOld(Clock::time_point now) {
    std::erase_if(entries_, [&](const auto& item) { return now - item.second.last > kForget; });
}
