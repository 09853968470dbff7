#pragma once
// Hears the sign-ins of every server process on one PostgreSQL database (LISTEN/NOTIFY) on a thread
// of its own, so a player's long poll on this process learns of a sign-in on another at once.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class PgSignInListener {
public:
    static constexpr const char* kChannel = "brasshold_sign_in";

    explicit PgSignInListener(std::string url);
    ~PgSignInListener();

    void SetListener(std::function<void(std::int64_t)> listener);

private:
    void Run();
    void Deliver(std::int64_t player);

    std::string url_;
    std::mutex mutex_;
    std::function<void(std::int64_t)> listener_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
