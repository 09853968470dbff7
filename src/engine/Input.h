#pragma once
// Keyboard state per frame. Keys pressed between frames count as "down" during the next frame.
#include <set>

namespace engine {

enum class KeyCode { Escape, Space, Return, Backspace, Left, Right, Up, Down, Z };

class Input {
public:
    // From the platform (or a test) between frames.
    void PressKey(KeyCode key) { queued_.insert(key); }
    // Called at the start of the input phase.
    void BeginFrame() { down_.swap(queued_); queued_.clear(); }
    bool GetKeyDown(KeyCode key) const { return down_.count(key) > 0; }

private:
    std::set<KeyCode> queued_;
    std::set<KeyCode> down_;
};

}  // namespace engine
