#pragma once
// A subscriber list: handlers run in subscription order. Adding and removing replace the whole list
// with a compare-and-swap retry loop, so a change never loses a concurrent one, and a notification
// walks the list as it was when it began (handlers may subscribe or unsubscribe while it runs).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Identifies one subscription; empty when nothing was subscribed.
struct SubscriptionId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const SubscriptionId&) const = default;
};

namespace subject_detail {
SubscriptionId NextSubscriptionId();
}

template <typename... Args>
class SubjectEvent {
public:
    using Handler = std::function<void(Args...)>;

    SubjectEvent() : list_(std::make_shared<const List>()) {}
    SubjectEvent(const SubjectEvent&) = delete;
    SubjectEvent& operator=(const SubjectEvent&) = delete;

    // The same handler added twice is called twice; each addition has its own id.
    SubscriptionId Add(Handler handler) {
        if (!handler) return {};
        Entry entry{subject_detail::NextSubscriptionId(), std::make_shared<const Handler>(std::move(handler))};
        Update([&](List& list) {
            list.push_back(entry);
            return true;
        });
        return entry.id;
    }

    // Removes that one subscription; false when it is not (or no longer) subscribed.
    bool Remove(SubscriptionId id) {
        if (!id) return false;
        return Update([&](List& list) {
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->id == id) {
                    list.erase(it);
                    return true;
                }
            return false;
        });
    }

    void Clear() { list_.store(std::make_shared<const List>()); }

    std::size_t Count() const { return list_.load()->size(); }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_.load();
        for (const Entry& e : *snapshot) (*e.handler)(args...);
    }

private:
    struct Entry {
        SubscriptionId id;
        std::shared_ptr<const Handler> handler;
    };
    using List = std::vector<Entry>;

    // Applies `edit` to a copy of the current list and publishes it, retrying when another change
    // won the race. `edit` returns false when there is nothing to publish.
    template <typename Edit>
    bool Update(Edit&& edit) {
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            if (!edit(*next)) return false;
            std::shared_ptr<const List> published = std::move(next);
            if (list_.compare_exchange_weak(current, published)) return true;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
};
