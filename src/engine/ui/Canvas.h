#pragma once
// The root of a group of UI elements: every object below it is a UI element of this canvas.
// Canvases draw and take input by sort order (higher on top); a screen-space canvas places its
// elements in canvas units directly, a world-space one in world units seen through the camera.
#include "engine/Component.h"

namespace engine {

class Camera;

class Canvas : public Component {
public:
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    bool ScreenSpace() const { return screenSpace_; }
    void SetScreenSpace(bool screenSpace) { screenSpace_ = screenSpace; }
    // A canvas below another canvas draws within its parent's order unless it overrides sorting.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    // The camera a world-space canvas is seen through; the main camera when none is set.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);

    // The nearest enabled canvas at or above this object, or nullptr outside every canvas.
    static Canvas* Of(const SceneObject& object);
    // The canvas whose order and space apply to this object (the outermost one unless a nested canvas
    // overrides sorting).
    static Canvas* Governing(const SceneObject& object);

private:
    int sortOrder_ = 0;
    bool screenSpace_ = true;
    bool overrideSorting_ = false;
    Ref<Camera> worldCamera_;
};

}  // namespace engine
