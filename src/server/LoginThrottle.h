#pragma once
// Slows password guessing: after a few failed sign-ins for one account or from one address, further
// tries are refused for a wait that doubles with every failure. Kept in memory per server process:
// it only slows, correctness never depends on it.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kFreeFailures = 5;
    static constexpr std::chrono::seconds kFirstWait{1};
    static constexpr std::chrono::seconds kLongestWait{60};
    static constexpr std::chrono::minutes kForget{15};

    // Seconds to wait before any of `keys` may try again; 0 when a try is allowed now.
    int WaitSeconds(const std::vector<std::string>& keys, Clock::time_point now = Clock::now());
    void Failed(const std::vector<std::string>& keys, Clock::time_point now = Clock::now());
    void Succeeded(const std::string& key);

private:
    struct Entry {
        int failures = 0;
        Clock::time_point last;
        Clock::time_point blockedUntil;
    };
    void ForgetOld(Clock::time_point now);

    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};
