#pragma once
// Work handed to the main thread: a call posted during frame N (or from another thread) runs at the
// start of the next frame, never inside the call that posted it.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Dispatcher {
public:
    void Post(std::function<void()> fn);
    // Runs what was posted before this call; what those calls post waits for the next frame.
    void RunDue();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
