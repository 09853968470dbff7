/*
 * Keeps a pair, the last server time and the device time when it was stored, and adds the device
 * time elapsed since to get the current time. Request sends the question and Store replaces the
 * pair when a readable answer comes; a failed one leaves it as it was.
 */
#include "player/ServerClock.h"

#include "player/RecordLog.h"
#include "player/TimeTicks.h"

ServerClock::ServerClock(DeviceClock deviceClock) : state_(std::make_shared<State>()) {
    SetDeviceClock(std::move(deviceClock));
}

ServerClock& ServerClock::Shared() {
    static ServerClock clock;
    return clock;
}

void ServerClock::SetDeviceClock(DeviceClock deviceClock) {
    state_->device = deviceClock ? std::move(deviceClock) : DeviceClock(&TimeTicks::DeviceNow);
    // The stored localTime was measured on the previous device clock, so the pair starts over;
    // this also clears backendReady.
    Reset();
}

void ServerClock::Reset() {
    // Equal halves make Now() return plain device time until the first answer is stored.
    state_->serverTime = state_->localTime = state_->device();
    state_->backendReady = false;
}

std::int64_t ServerClock::DeviceNow() const { return state_->device(); }

std::int64_t ServerClock::Now() const {
    if (!state_->backendReady) return DeviceNow();
    // With 1000 stored when the device showed 400, a device time of 450 gives 1050; a constant
    // error of the device clock cancels out.
    return state_->serverTime + (DeviceNow() - state_->localTime);
}

std::int64_t ServerClock::GetServerTime(bool init) {
    if (!state_->backendReady) return DeviceNow();
    if (init) Request({});
    return Now();
}

engine::Routine ServerClock::Fetch() {
    if (!state_->backendReady || !source_) co_return;
    // Shared with the callback, which may run after this routine is gone.
    auto answered = std::make_shared<bool>(false);
    Request([answered] { *answered = true; });
    while (!*answered) co_await engine::NextFrame{};
}

void ServerClock::Request(std::function<void()> onAnswer) {
    if (!source_) return;
    std::weak_ptr<State> weak = state_;
    source_->FetchServerTime([weak, onAnswer = std::move(onAnswer)](bool success, const std::string& utcTime) {
        if (auto state = weak.lock()) {
            if (success)
                Store(*state, utcTime);
            else
                RecordLog::Error("server time request failed; the clock keeps its last server time");
        }
        // Runs after a failure or a lost clock too, since Fetch waits for this call and not for
        // success.
        if (onAnswer) onAnswer();
    });
}

bool ServerClock::ApplyServerTime(std::string_view utcTime) { return Store(*state_, utcTime); }

bool ServerClock::Store(State& state, std::string_view utcTime) {
    auto parsed = TimeTicks::ParseDateTime(utcTime);
    if (!parsed) {
        RecordLog::Error("server time answer is not a date-time: \"" + std::string(utcTime) + "\"");
        return false;
    }
    state.serverTime = *parsed;
    state.localTime = state.device();
    return true;
}

std::int64_t ServerClock::TodayMidnight() const { return TimeTicks::DatePart(Now()); }

std::int64_t ServerClock::NextMidnight() const { return TodayMidnight() + TimeTicks::kPerDay; }
