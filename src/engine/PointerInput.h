#pragma once
// Pointer events: routed to the topmost UI element, then to world colliders.
namespace engine {
struct PointerEvent {};
class PointerInput {
public:
    // Delivers the pointer events queued since the last frame.
    void Dispatch();
};
}  // namespace engine
