#pragma once
// An observable list. The holder shares the list it is given (no copy); handlers receive that list.
// Operations that need a list do nothing while the holder has none.
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "player/SetValueWait.h"
#include "player/NoneValue.h"
#include "player/Subject.h"

template <typename T>
class SubjectList : public SetValueWait {
public:
    using List = std::vector<T>;
    using ListPtr = std::shared_ptr<List>;

    SubjectList() : _list(std::make_shared<List>()) {}
    explicit SubjectList(ListPtr list) : _list(std::move(list)) {}
    SubjectList(const SubjectList&) = delete;
    SubjectList& operator=(const SubjectList&) = delete;

    SubjectEvent<ListPtr>& onNotify() { return _subject.onNotify; }

    const ListPtr& list() const { return _list; }
    int count() const { return _list ? static_cast<int>(_list->size()) : 0; }

    // Throws std::out_of_range for a position that is not in the list.
    const T& operator[](int index) const {
        if (!InRange(index)) throw std::out_of_range("SubjectList: no element at " + std::to_string(index));
        return (*_list)[static_cast<std::size_t>(index)];
    }

    // Item write: replaces the element; ignored for none and for a position outside the list.
    void SetAt(int index, T value) {
        if (IsNone(value) || !InRange(index)) return;
        (*_list)[static_cast<std::size_t>(index)] = std::move(value);
        Notify();
    }

    void Set(ListPtr list, bool isNotify = true) {
        _list = std::move(list);
        if (isNotify) Notify();
        EndWait();
    }

    // Replaces the element at `index`; it never grows the list.
    void Insert(int index, T value, bool isNotify = true) {
        if (!InRange(index)) return;
        (*_list)[static_cast<std::size_t>(index)] = std::move(value);
        if (isNotify) Notify();
        EndWait();
    }

    void Add(T value) {
        if (IsNone(value) || !_list) return;
        _list->push_back(std::move(value));
        Notify();
    }

    void AddRange(const List& values) {
        if (!_list) return;
        _list->insert(_list->end(), values.begin(), values.end());
        Notify();
    }

    // Removes the first equal element; notifies also when there was none.
    void Remove(const T& value) {
        if (IsNone(value) || !_list) return;
        auto it = std::find(_list->begin(), _list->end(), value);
        if (it != _list->end()) _list->erase(it);
        Notify();
    }

    void RemoveAt(int index) {
        if (!InRange(index)) return;
        _list->erase(_list->begin() + index);
        Notify();
    }

    void Clear() {
        if (!_list) return;
        _list->clear();
        Notify();
    }

    bool Contains(const T& value) const {
        if (IsNone(value) || !_list) return false;
        return std::find(_list->begin(), _list->end(), value) != _list->end();
    }

    void Notify() const { _subject.Notify(_list); }


private:
    bool InRange(int index) const { return _list && index >= 0 && index < count(); }

    Subject<ListPtr> _subject;
    ListPtr _list;
};
