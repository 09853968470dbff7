#pragma once
// The one clock of every time rule: the last server time fetched, carried forward by the device
// clock. Until the back-end service is ready it is the device clock itself. The fetch is
// asynchronous: GetServerTime(true) sends it and the answer replaces the stored pair when it comes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "player/ServerTimeSource.h"

class ServerClock {
public:
    using DeviceClock = std::function<std::int64_t()>;
    using TimeAnswer = ServerTimeSource::TimeAnswer;

    explicit ServerClock(DeviceClock deviceClock = {});

    // The clock the game reads (Utils forwards to it).
    static ServerClock& Shared();

    std::int64_t DeviceNow() const;

    // The current server time; with `init` the service is asked for a fresh one first (the answer
    // lands later, so this call still returns the carried-forward time).
    std::int64_t GetServerTime(bool init = false);
    // A routine that asks for a fresh server time and ends once the answer is in (at once when the
    // service is not ready or nothing can ask), for callers that need the fetched time itself.
    engine::Routine Fetch();
    std::int64_t Now() const;
    // 00:00 of the server's today, and of the day after.
    std::int64_t TodayMidnight() const;
    std::int64_t NextMidnight() const;

    // Takes a "utcTime" answer; false (pair unchanged) when the text is unreadable.
    bool ApplyServerTime(std::string_view utcTime);

    // Set by the sign-in once the back-end service is initialised; until then the device time rules.
    void SetBackendReady(bool ready) { state_->backendReady = ready; }
    bool BackendReady() const { return state_->backendReady; }
    // Null while nothing can ask.
    void SetTimeSource(ServerTimeSource* source) { source_ = source; }

    // For tests and tools: a different device clock, and back to the first-use state.
    void SetDeviceClock(DeviceClock deviceClock);
    void Reset();

private:
    struct State {
        DeviceClock device;
        std::int64_t serverTime = 0;
        std::int64_t localTime = 0;
        bool backendReady = false;
    };
    static bool Store(State& state, std::string_view utcTime);
    void Request(std::function<void()> onAnswer);

    // Shared with pending fetch answers so an answer that outlives the clock is dropped.
    std::shared_ptr<State> state_;
    ServerTimeSource* source_ = nullptr;
};
