#pragma once
// An observable value: every Set notifies its subscribers (also when the value is unchanged), and
// WaitForSetValue lets a routine wait until an answer sets it.
#include <functional>
#include <utility>

#include "player/SetValueWait.h"
#include "player/Subject.h"

template <typename T>
class SubjectValue : public SetValueWait {
public:
    SubjectValue() = default;
    explicit SubjectValue(T value) : _value(std::move(value)) {}
    SubjectValue(const SubjectValue&) = delete;
    SubjectValue& operator=(const SubjectValue&) = delete;

    SubjectEvent<T>& onNotify() { return _subject.onNotify; }
    SubjectEvent<T, T>& onNotifyDelta() { return _subject.onNotifyDelta; }

    const T& value() const { return _value; }

    // Value handlers first, then the delta handlers with (old, new). Ends a pending wait either way.
    void Set(T value, bool isNotify = true) {
        T last = std::exchange(_value, std::move(value));
        if (isNotify) {
            _subject.Notify(_value);
            _subject.Notify(last, _value);
        }
        EndWait();
    }


private:
    Subject<T> _subject;
    T _value{};
};
