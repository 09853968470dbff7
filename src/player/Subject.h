#pragma once
// The notification cores of the observable holders: Subject<> (no argument), Subject<T> (a value
// and a last/current pair) and Subject<T, K> (two arguments).
#include "player/SubjectEvent.h"

template <typename... Ts>
class Subject;

template <>
class Subject<> {
public:
    SubjectEvent<> onEvent;
    void Notify() const { onEvent.Invoke(); }
    void Clear() { onEvent.Clear(); }
};

template <typename T>
class Subject<T> {
public:
    SubjectEvent<T> onNotify;
    SubjectEvent<T, T> onNotifyDelta;
    void Notify(const T& t) const { onNotify.Invoke(t); }
    void Notify(const T& last, const T& current) const { onNotifyDelta.Invoke(last, current); }
    // Only the value handlers go; the delta handlers stay subscribed.
    void Clear() { onNotify.Clear(); }
};

template <typename T, typename K>
class Subject<T, K> {
public:
    SubjectEvent<T, K> onEvent;
    void Notify(const T& t, const K& k) const { onEvent.Invoke(t, k); }
    void Clear() { onEvent.Clear(); }
};
