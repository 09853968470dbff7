#pragma once
// An observable dictionary (keys in first-insertion order). The holder shares the dictionary it is
// given (no copy); handlers receive that dictionary.
#include <functional>
#include <memory>
#include <utility>

#include "data/OrderedMap.h"
#include "player/SetValueWait.h"
#include "player/NoneValue.h"
#include "player/Subject.h"

template <typename K, typename V>
class SubjectDictionary : public SetValueWait {
public:
    using Map = OrderedMap<K, V>;
    using MapPtr = std::shared_ptr<Map>;

    SubjectDictionary() : _dictionary(std::make_shared<Map>()) {}
    explicit SubjectDictionary(MapPtr dictionary) : _dictionary(dictionary ? std::move(dictionary) : std::make_shared<Map>()) {}
    SubjectDictionary(const SubjectDictionary&) = delete;
    SubjectDictionary& operator=(const SubjectDictionary&) = delete;

    SubjectEvent<MapPtr>& onNotify() { return _subject.onNotify; }

    const MapPtr& dictionary() const { return _dictionary; }

    // The key must be present (std::out_of_range otherwise).
    const V& operator[](const K& key) const { return _dictionary->at(key); }

    // Item write: adds or replaces (an existing key keeps its place); ignored for none.
    void SetAt(const K& key, V value) {
        if (IsNone(key) || IsNone(value)) return;
        _dictionary->Set(key, std::move(value));
        Notify();
    }

    void Set(MapPtr dictionary, bool isNotify = true) {
        if (!dictionary) return;
        _dictionary = std::move(dictionary);
        if (isNotify) Notify();
        EndWait();
    }

    // False (nothing changes, nobody is told) when the key is none or already present.
    bool Add(const K& key, V value) {
        if (IsNone(key) || !_dictionary->TryAdd(key, std::move(value))) return false;
        Notify();
        return true;
    }

    // Takes the key out if present and adds the pair anew, at the end.
    void Replace(const K& key, V value) {
        if (IsNone(key)) return;
        _dictionary->Erase(key);
        _dictionary->TryAdd(key, std::move(value));
        Notify();
    }

    // Notifies whether or not the key was there.
    void Remove(const K& key) {
        if (IsNone(key)) return;
        _dictionary->Erase(key);
        Notify();
    }

    void Clear() {
        _dictionary->clear();
        Notify();
    }

    bool ContainsKey(const K& key) const { return !IsNone(key) && _dictionary->Contains(key); }

    void Notify() const { _subject.Notify(_dictionary); }


private:
    Subject<MapPtr> _subject;
    MapPtr _dictionary;
};
