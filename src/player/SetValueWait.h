#pragma once
// The wait shared by the observable holders: WaitForSetValue runs an action (typically a request
// whose answer sets the holder) and ends at the first frame at which a set has happened.
#include <functional>

#include "engine/Routine.h"

class SetValueWait {
public:
    // The holder must outlive the routine.
    engine::Routine WaitForSetValue(std::function<void()> action) {
        _waitForSetValue = true;
        if (action) action();
        while (_waitForSetValue) co_await engine::NextFrame{};
    }

protected:
    // Every setting operation ends a pending wait; plain mutations do not.
    void EndWait() { _waitForSetValue = false; }

private:
    bool _waitForSetValue = false;
};
