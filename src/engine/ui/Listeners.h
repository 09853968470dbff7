#pragma once
// A list of callbacks raised together (a button's click, a slider's value change).
// Listeners added or removed while the list is raised take effect from the next call.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id AddListener(Fn fn) {
        const Id id = ++lastId_;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(Id id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        Id id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

}  // namespace engine
