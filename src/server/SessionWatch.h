#pragma once
// Wakes the long polls that wait for a second connection of an account: a sign-in that the storage
// reports wakes every waiter of that player. Waiters also wake now and then and look in the database
// themselves, so a missed wake-up only delays the answer.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

class SessionWatch {
public:
    void SignedIn(std::int64_t player);
    // Returns after a sign-in of `player`, after `timeout`, or at Stop(); true for a sign-in.
    bool Wait(std::int64_t player, std::chrono::milliseconds timeout);
    void Stop();
    bool Stopped();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::int64_t, std::uint64_t> signIns_;
    bool stopped_ = false;
};
