#pragma once
// Marks a component that handles pointer events itself. A press on an object without one (a label,
// an icon) goes up to the nearest ancestor that has one, the way a button's picture clicks the button.
namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // When false, drags of a press on this object are handed to a drag-taking ancestor (a scroll view
    // holding a list of buttons) once the pointer has moved far enough.
    virtual bool TakesDrag() const { return true; }
};

}  // namespace engine
