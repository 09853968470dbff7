/*
 * Runs named, reserved actions from one shared routine, which AddReserveAction starts if it is not
 * running and which ends once the map is empty. End times are measured on the device clock.
 */
#include "player/TimeController.h"

#include "player/ServerClock.h"
#include "player/TimeTicks.h"

void TimeController::Init() {
    BaseController::Init();
    _reservedCheckTimer = 0.1;
    _dic_ReservedAction.clear();
    _gameStartDateTime = ServerClock::Shared().DeviceNow();
}

void TimeController::InitCache() { instance = this; }

void TimeController::AddReserveAction(const std::string& actionName, std::function<void()> inAction, float inDuring) {
    const bool eternal = inDuring == 0.0f;
    const std::int64_t end = ServerClock::Shared().DeviceNow() + TimeTicks::FromSeconds(inDuring);
    _dic_ReservedAction.TryAdd(actionName, ReserveAction(std::move(inAction), end, eternal));
    if (!IsRoutineRunning(_coCheckReserve)) _coCheckReserve = StartRoutine(CheckReserve());
}

void TimeController::SubReserveAction(const std::string& actionName) {
    _dic_ReservedAction.Erase(actionName);
    if (_dic_ReservedAction.empty()) StopRoutine(_coCheckReserve);
}

engine::Routine TimeController::CheckReserve() {
    while (!_dic_ReservedAction.empty()) {
        // Actions may add or take back reservations while they run: walk the names as they were.
        for (const std::string& name : _dic_ReservedAction.Keys()) {
            const ReserveAction* entry = _dic_ReservedAction.Find(name);
            // An action run earlier in this pass may have taken this one back.
            if (!entry) continue;
            // Run a copy: the action may erase its own entry, which would destroy the function
            // while it runs.
            const ReserveAction action = *entry;
            action.DoReserveAction();
            // Tested after the run, so even a very short reservation gets one run unless it is
            // taken back first.
            if (!action.bEternaty() && action.endTime() < ServerClock::Shared().DeviceNow()) _dic_ReservedAction.Erase(name);
        }
        co_await engine::Seconds{_reservedCheckTimer};
    }
    _coCheckReserve = {};
}
