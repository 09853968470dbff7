#pragma once
// A dictionary that keeps its keys in the order in which they were first added: walking it, and any
// text built by walking it, follows that order. Lookups are hashed.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename K, typename V, typename Hash = std::hash<K>>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() {
        items_.clear();
        index_.clear();
    }
    void reserve(std::size_t n) {
        items_.reserve(n);
        index_.reserve(n);
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool Contains(const K& key) const { return index_.count(key) > 0; }

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }

    V& at(const K& key) {
        if (V* v = Find(key)) return *v;
        throw std::out_of_range("OrderedMap: key not present");
    }
    const V& at(const K& key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("OrderedMap: key not present");
    }

    // Adds the key at the end with a default value when absent.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        return Append(key, V{});
    }

    // Adds the key at the end; false (and nothing changes) when it is already present.
    bool TryAdd(const K& key, V value) {
        if (Contains(key)) return false;
        Append(key, std::move(value));
        return true;
    }

    // Sets the value; an existing key keeps its place.
    V& Set(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
            return *v;
        }
        return Append(key, std::move(value));
    }

    bool Erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        std::size_t pos = it->second;
        index_.erase(it);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
        for (std::size_t i = pos; i < items_.size(); ++i) index_[items_[i].first] = i;
        return true;
    }

    // The entry at insertion position i.
    value_type& ItemAt(std::size_t i) { return items_.at(i); }
    const value_type& ItemAt(std::size_t i) const { return items_.at(i); }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(items_.size());
        for (const auto& kv : items_) keys.push_back(kv.first);
        return keys;
    }

private:
    V& Append(const K& key, V value) {
        index_.emplace(key, items_.size());
        items_.emplace_back(key, std::move(value));
        return items_.back().second;
    }

    std::vector<value_type> items_;
    std::unordered_map<K, std::size_t, Hash> index_;
};
