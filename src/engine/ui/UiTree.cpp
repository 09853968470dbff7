#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

Vec2 ToCanvas(const Canvas* canvas, Vec3 p) {
    if (!canvas || canvas->ScreenSpace()) return p.XY();
    if (const Camera* cam = canvas->WorldCamera()) return cam->WorldToCanvas(p);
    return Camera::WorldToScreen(p);
}

Vec3 FromCanvas(const Canvas* canvas, Vec2 c) {
    if (!canvas || canvas->ScreenSpace()) return Vec3{c};
    const Camera* cam = canvas->WorldCamera() ? canvas->WorldCamera() : Camera::Main();
    const Vec3 eye = cam ? cam->GetTransform().Position() : Camera::kDefaultPosition;
    // A world-space canvas lies in the plane z = 0 of its elements.
    return Camera::CanvasToWorldFrom(eye, c, -eye.z);
}

Rect RectInCanvas(const Canvas* canvas, const Transform& t) {
    const Rect r = UiTree::SpaceRect(t);
    const float z = t.Position().z;
    return Rect::FromMinMax(ToCanvas(canvas, {r.min.x, r.min.y, z}), ToCanvas(canvas, {r.max.x, r.max.y, z}));
}

// The canvas and scroll views on one object, in one pass over its components. Most objects of a
// scene carry neither, and the kept typed lookups tell that without a cast per component.
Canvas* ReadComponents(const SceneObject& o, std::vector<const SceneObject*>& viewports) {
    const bool canvases = o.GetComponent<Canvas>() != nullptr;
    const bool scrolls = o.GetComponent<ScrollView>() != nullptr;
    if (!canvases && !scrolls) return nullptr;
    Canvas* own = nullptr;
    for (auto& c : o.Components()) {
        if (canvases)
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->Enabled() && !own) own = canvas;
        if (scrolls)
            if (auto* sv = dynamic_cast<ScrollView*>(c.get()); sv && sv->IsActiveAndEnabled())
                viewports.push_back(&sv->ViewportObject());
    }
    return own;
}

// Walks the active objects below the enabled canvases in hierarchy order. With `out` it lists every
// element; without, it looks for the topmost element at `point` that `accepts` takes, working out
// rectangles only where a clip or that answer needs them.
struct Walker {
    std::vector<UiNode>* out = nullptr;
    Vec2 point;
    bool (*accepts)(const SceneObject&) = nullptr;
    SceneObject* best = nullptr;
    int bestOrder = 0;
    std::size_t counter = 0;

    // `viewports` holds the objects that clip their subtree, named by scroll views above.
    void Visit(SceneObject& o, Canvas* governing, Rect clip, std::vector<const SceneObject*>& viewports) {
        if (!o.ActiveInHierarchy()) return;
        const std::size_t pushed = viewports.size();
        Canvas* own = ReadComponents(o, viewports);
        if (own && (!governing || own->OverrideSorting())) governing = own;
        if (governing) {
            const bool viewport = std::find(viewports.begin(), viewports.end(), &o) != viewports.end();
            if (out) {
                const Rect rect = RectInCanvas(governing, o.GetTransform());
                if (viewport) clip = clip.Intersect(rect);
                out->push_back({&o, governing, governing->SortOrder(), rect, clip, counter++});
            } else {
                // Drawn later at an equal or higher order is on top; a lower order never is.
                const int order = governing->SortOrder();
                const bool candidate = clip.Contains(point) && (!best || order >= bestOrder) && accepts(o);
                if (viewport || candidate) {
                    const Rect rect = RectInCanvas(governing, o.GetTransform());
                    if (viewport) clip = clip.Intersect(rect);
                    if (candidate && clip.Contains(point) && rect.Contains(point)) {
                        best = &o;
                        bestOrder = order;
                    }
                }
                ++counter;
            }
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), governing, clip, viewports);
        viewports.resize(pushed);
    }
};

}  // namespace

std::vector<UiNode> UiTree::Collect(const Engine& engine) {
    std::vector<UiNode> out;
    Walker walker;
    walker.out = &out;
    std::vector<const SceneObject*> viewports;
    for (Scene* s : engine.LoadedScenes())
        for (auto& root : s->Roots()) walker.Visit(*root, nullptr, Rect::Infinite(), viewports);
    std::stable_sort(out.begin(), out.end(), [](const UiNode& a, const UiNode& b) { return a.sortOrder < b.sortOrder; });
    return out;
}

SceneObject* UiTree::TopmostAt(const Engine& engine, Vec2 point, bool (*accepts)(const SceneObject&)) {
    Walker walker;
    walker.point = point;
    walker.accepts = accepts;
    std::vector<const SceneObject*> viewports;
    for (Scene* s : engine.LoadedScenes())
        for (auto& root : s->Roots()) walker.Visit(*root, nullptr, Rect::Infinite(), viewports);
    return walker.best;
}

Rect UiTree::SpaceRect(const Transform& t) {
    const Vec3 p = t.Position();
    const Vec3 s = t.LossyScale();
    const Vec2 size{t.Size().x * s.x, t.Size().y * s.y};
    const Vec2 min{p.x - size.x * t.Pivot().x, p.y - size.y * t.Pivot().y};
    return Rect::FromMinMax(min, min + size);
}

Rect UiTree::CanvasRect(const SceneObject& object) {
    return RectInCanvas(Canvas::Governing(object), object.GetTransform());
}

Vec2 UiTree::SpaceToCanvas(const SceneObject& inCanvasOf, Vec3 p) { return ToCanvas(Canvas::Governing(inCanvasOf), p); }

Vec3 UiTree::CanvasToSpace(const SceneObject& inCanvasOf, Vec2 canvas) {
    return FromCanvas(Canvas::Governing(inCanvasOf), canvas);
}

Vec2 UiTree::CanvasToLocal(const Transform& space, Vec2 canvas) {
    return space.InverseTransformPoint(CanvasToSpace(space.Owner(), canvas)).XY();
}

}  // namespace engine
