#pragma once
// The battle scene's timer of reserved actions: each named action runs every 0.1 s until its end
// time on the device clock passes (or until it is taken back, when it has no end).
#include <cstdint>
#include <functional>
#include <string>

#include "data/OrderedMap.h"
#include "engine/Ref.h"
#include "player/ReserveAction.h"
#include "core/BaseController.h"

class TimeController : public BaseController {
public:
    static inline engine::Ref<TimeController> instance;

    void Init() override;
    void InitCache() override;

    // `inDuring` seconds from now; 0 means no end. A name already reserved keeps its first entry.
    void AddReserveAction(const std::string& actionName, std::function<void()> inAction, float inDuring);
    void SubReserveAction(const std::string& actionName);

    bool HasReserveAction(const std::string& actionName) const { return _dic_ReservedAction.Contains(actionName); }
    std::int64_t gameStartDateTime() const { return _gameStartDateTime; }

private:
    engine::Routine CheckReserve();

    double _reservedCheckTimer = 0.1;
    OrderedMap<std::string, ReserveAction> _dic_ReservedAction;
    engine::RoutineId _coCheckReserve;
    std::int64_t _gameStartDateTime = 0;
};
