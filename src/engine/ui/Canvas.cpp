#include "engine/ui/Canvas.h"

#include "engine/ui/Camera.h"

namespace engine {

Camera* Canvas::WorldCamera() const { return worldCamera_.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

namespace {
Canvas* EnabledCanvasOn(const SceneObject& o) {
    // The kept lookup answers the common cases (no canvas, or the first one enabled) without a list.
    Canvas* first = o.GetComponent<Canvas>();
    if (!first || first->Enabled()) return first;
    for (Canvas* c : o.GetComponents<Canvas>())
        if (c->Enabled()) return c;
    return nullptr;
}
}  // namespace

Canvas* Canvas::Of(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* c = EnabledCanvasOn(*o)) return c;
    return nullptr;
}

Canvas* Canvas::Governing(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        Canvas* c = EnabledCanvasOn(*o);
        if (!c) continue;
        found = c;
        if (c->OverrideSorting()) break;
    }
    return found;
}

}  // namespace engine
