#pragma once
// The UI elements of the loaded scenes in draw order, with their rectangles in canvas units and the
// viewport clips above them; the pointer's hit test and the renderer both walk this one list.
#include <cstddef>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;
class Canvas;

struct UiNode {
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;  // the canvas whose order and space apply
    int sortOrder = 0;
    Rect rect;                 // canvas units
    Rect clip = Rect::Infinite();  // the element shows and takes input only inside this
    std::size_t depth = 0;     // place in the hierarchy walk: later is drawn on top at equal sort order
};

class UiTree {
public:
    // Every active object below an enabled canvas, back to front.
    static std::vector<UiNode> Collect(const Engine& engine);
    // The element of Collect's list that is last (on top) among those whose rectangle and clip
    // hold `point` and that `accepts` takes; nullptr for none. It builds no list.
    static SceneObject* TopmostAt(const Engine& engine, Vec2 point, bool (*accepts)(const SceneObject&));

    // The rectangle of a UI element in its own space (world units, or canvas units on a screen-space
    // canvas): its position is the pivot point, its size is scaled by the lossy scale.
    static Rect SpaceRect(const Transform& t);
    // The same in canvas units.
    static Rect CanvasRect(const SceneObject& object);

    // Between canvas units and the space the elements of this object's canvas live in.
    static Vec2 SpaceToCanvas(const SceneObject& inCanvasOf, Vec3 p);
    static Vec3 CanvasToSpace(const SceneObject& inCanvasOf, Vec2 canvas);
    // A canvas point in the local coordinates of a transform.
    static Vec2 CanvasToLocal(const Transform& space, Vec2 canvas);
};

}  // namespace engine
