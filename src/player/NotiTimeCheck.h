#pragma once
// Waits, in coarse steps of the device clock, until a point in time and then runs its callback once
// (the lobby's daily-gift marker). Disabling the object stops it.
#include <cstdint>
#include <functional>

#include "engine/Component.h"

class NotiTimeCheck : public engine::Component {
public:
    void Init(std::int64_t remainTime, std::function<void()> callback);

    // Seconds to wait before looking again for a remaining span in ticks; 0 when it is due.
    static double NextWaitSeconds(std::int64_t span);

protected:
    void OnDisable() override;

private:
    engine::Routine TimeCheck();

    std::int64_t _remainTime = 0;
    std::function<void()> _callback;
    engine::RoutineId _co;
};
