#pragma once
// An action that the battle's TimeController runs every check until its end time (or forever).
#include <cstdint>
#include <functional>

class ReserveAction {
public:
    ReserveAction(std::function<void()> action, std::int64_t endTime, bool eternal)
        : _do(std::move(action)), _endTime(endTime), _bEternaty(eternal) {}

    std::int64_t endTime() const { return _endTime; }
    bool bEternaty() const { return _bEternaty; }
    void DoReserveAction() const {
        if (_do) _do();
    }

private:
    std::function<void()> _do;
    std::int64_t _endTime;
    bool _bEternaty;
};
