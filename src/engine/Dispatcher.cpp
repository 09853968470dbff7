/*
 * A mutex-guarded queue of calls: RunDue swaps the whole list out under the lock and runs it
 * unlocked, so a running call can Post again.
 */
#include "engine/Dispatcher.h"

namespace engine {

void Dispatcher::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

void Dispatcher::RunDue() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(pending_);
    }
    for (auto& fn : due) fn();
}

bool Dispatcher::Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
