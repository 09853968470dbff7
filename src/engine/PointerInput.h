#pragma once
// Pointer presses, moves and releases, queued by the platform (or a test) between frames and
// delivered in order during the input phase. A press goes to the topmost UI element that takes input
// (higher canvas sort order first, then the later one in the hierarchy, inside scroll-view clips),
// else to the last-created world collider under the pointer; then up to the nearest object with a
// pointer handler. Moves while pressed drag that object, the release ends the press, and a release
// over the same object is a click.
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // canvas units
    Vec2 worldPosition;  // the same point in the world, through the main camera
    Vec2 delta;          // movement since the previous event of this pointer
    Vec2 pressPosition;  // where the press began
    Ref<SceneObject> pressed;  // the object that holds the press
    Ref<SceneObject> hit;      // the object found under the pointer (on press and release only)
};

class PointerInput {
public:
    // A press that a scroll view takes over from a button must move this far first (canvas units).
    static constexpr float kDragThreshold = 10.0f;

    // From the platform or a test, on the main thread between frames.
    void Press(Vec2 canvasPos, int pointerId = 0);
    void Move(Vec2 canvasPos, int pointerId = 0);
    void Release(Vec2 canvasPos, int pointerId = 0);
    // Ends every press without a click (focus lost, application paused).
    void CancelAll();

    // Delivers the events queued since the last frame.
    void Dispatch();

    // State after this frame's events.
    Vec2 Position(int pointerId = 0) const;
    bool IsPressed(int pointerId = 0) const;
    bool WasPressedThisFrame(int pointerId = 0) const;
    bool WasReleasedThisFrame(int pointerId = 0) const;
    SceneObject* PressedObject(int pointerId = 0) const;

    // The object a press at this point would land on, before it goes up to a handler.
    SceneObject* Raycast(Vec2 canvasPos) const;
    // The object a press at this point is delivered to: the nearest one at or above the hit with a
    // pointer handler, else the hit itself.
    SceneObject* PressTargetAt(Vec2 canvasPos) const;

private:
    enum class Kind { Press, Move, Release, Cancel };
    struct Raw {
        Kind kind;
        Vec2 position;
        int pointerId;
    };
    struct State {
        Vec2 position;
        Vec2 pressPosition;
        bool pressed = false;
        bool clickable = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
        Ref<SceneObject> target;     // receives down, drag and up
        Ref<SceneObject> dragOwner;  // takes the drags over once the press moves far enough
    };

    void DoPress(State& s, const Raw& r);
    void DoMove(State& s, const Raw& r);
    void DoRelease(State& s, const Raw& r, bool cancelled);
    PointerEvent MakeEvent(const State& s, int pointerId, Vec2 delta) const;

    std::vector<Raw> queued_;
    std::map<int, State> states_;
};

}  // namespace engine
