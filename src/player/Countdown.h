#pragma once
// A routine that looks at a clock until a point in time and then runs its callback once. The kinds
// differ in the clock they read, what they show at each look and how long they wait between looks.
// Disabling the object stops it.
#include <cstdint>
#include <functional>

#include "engine/Component.h"

class Countdown : public engine::Component {
public:
    void Init(std::int64_t remainTime, std::function<void()> callback);

protected:
    void OnDisable() override;

    // The clock's now, in ticks.
    virtual std::int64_t Now() const = 0;
    // Called at every look with the remaining span in ticks, the last one (at or below zero) included.
    virtual void Show(std::int64_t /*span*/) {}
    // Seconds to the next look at a span above zero; 0 looks again on the next frame.
    virtual double WaitSeconds(std::int64_t span) const = 0;

    std::int64_t _remainTime = 0;
    std::function<void()> _callback;
    engine::RoutineId _co;

private:
    engine::Routine TimeCheck();
};
