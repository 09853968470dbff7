/*
 * Flattens the loaded scenes into one list of draw items in painting order. World objects are
 * gathered first into a list of their own, then the UI nodes are walked and the world list is
 * slipped in before the first node of sort order 0 or more. Both paths end in AddItems, which
 * turns one object's components into items. The items hold plain pointers to those components, so
 * they are valid only while the scene objects live.
 */
#include "platform/SceneDrawList.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace platform {

namespace {

using engine::Rect;
using engine::SceneObject;
using engine::Vec2;

// Takes the first active image, text and non-empty particle system of the object and emits them in
// that order, so text lies over the image and particles over both. Each item carries exactly one
// of the three pointers.
void AddItems(const SceneObject& o, const Rect& rect, const Rect& clip, std::vector<DrawItem>& out) {
    const engine::Image* image = nullptr;
    const engine::Text* text = nullptr;
    const engine::ParticleSystem* particles = nullptr;
    for (auto& c : o.Components()) {
        if (!image)
            if (auto* i = dynamic_cast<const engine::Image*>(c.get()); i && i->IsActiveAndEnabled()) image = i;
        if (!text)
            if (auto* t = dynamic_cast<const engine::Text*>(c.get()); t && t->IsActiveAndEnabled()) text = t;
        if (!particles)
            if (auto* p = dynamic_cast<const engine::ParticleSystem*>(c.get()); p && p->IsActiveAndEnabled() && !p->Particles().empty())
                particles = p;
    }
    if (!image && !text && !particles) return;
    const engine::Transform& t = o.GetTransform();
    const engine::Vec3 scale = t.LossyScale();
    DrawItem item;
    item.rect = rect;
    item.clip = clip;
    item.flipX = scale.x < 0;
    item.flipY = scale.y < 0;
    // A turn about the vertical axis that shows the element's back (an arrow turned by 180
    // degrees) mirrors it as a negative scale would.
    if (!item.flipX && !item.flipY) {
        const engine::Affine& m = t.WorldMatrix();
        // The sign of the determinant of the x-y part tells whether the element is seen mirrored.
        // A half turn about the vertical axis gives m00 = -1 and m11 = 1, so -1, and flipX is set.
        // With a negative scale already found this is skipped, or the mirroring could be counted
        // twice.
        item.flipX = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0] < 0;
    }
    item.rotation = t.WorldRotationZ();
    const Vec2 pivot = t.Pivot();
    // The pivot is a fraction in the element's own space, so mirroring moves it to the other side
    // of the rectangle: 0.25 becomes 0.75.
    const float px = item.flipX ? 1.0f - pivot.x : pivot.x;
    const float py = item.flipY ? 1.0f - pivot.y : pivot.y;
    item.pivot = {rect.min.x + rect.Width() * px, rect.min.y + rect.Height() * py};
    const float h = t.Size().y;
    // A rectangle 50 high for an element of height 25 gives 2. An element with almost no height
    // would divide by zero, so its scale is used instead.
    item.unitScale = h > 1e-4f ? rect.Height() / h : std::abs(scale.y);
    if (image) {
        item.image = image;
        out.push_back(item);
    }
    if (text) {
        // The same item is reused, so the pointer set for the previous entry has to be cleared.
        item.image = nullptr;
        item.text = text;
        out.push_back(item);
    }
    if (particles) {
        item.image = nullptr;
        item.text = nullptr;
        item.particles = particles;
        out.push_back(item);
    }
}

bool HasEnabledCanvas(const SceneObject& o) {
    for (auto& c : o.Components())
        if (auto* canvas = dynamic_cast<const engine::Canvas*>(c.get()); canvas && canvas->Enabled()) return true;
    return false;
}

// Objects outside every canvas live in world units and are seen through the main camera.
void VisitWorld(const SceneObject& o, std::vector<DrawItem>& out) {
    // Returning here drops the whole subtree: children of an enabled canvas are left to the UI
    // tree and would otherwise be drawn twice.
    if (!o.ActiveInHierarchy() || HasEnabledCanvas(o)) return;
    const Rect space = engine::UiTree::SpaceRect(o.GetTransform());
    const float z = o.GetTransform().Position().z;
    const Rect rect = Rect::FromMinMax(engine::Camera::WorldToScreen({space.min.x, space.min.y, z}),
                                       engine::Camera::WorldToScreen({space.max.x, space.max.y, z}));
    AddItems(o, rect, Rect::Infinite(), out);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) VisitWorld(*o.Child(i), out);
}

}  // namespace

void SceneDrawList::Collect(const engine::Engine& engine, std::vector<DrawItem>& out) {
    out.clear();
    std::vector<DrawItem> world;
    for (engine::Scene* s : engine.LoadedScenes())
        for (auto& root : s->Roots()) VisitWorld(*root, world);
    const std::vector<engine::UiNode> nodes = engine::UiTree::Collect(engine);
    bool worldDone = false;
    for (const engine::UiNode& n : nodes) {
        // Relies on the nodes coming in rising sort order. It stands before the clip test, so a
        // fully clipped node still marks the place for the world.
        if (!worldDone && n.sortOrder >= 0) {
            out.insert(out.end(), world.begin(), world.end());
            worldDone = true;
        }
        if (n.clip.Empty()) continue;
        AddItems(*n.object, n.rect, n.clip, out);
    }
    // With no canvas of sort order 0 or above, the world goes on top of the backdrops, or stands
    // alone.
    if (!worldDone) out.insert(out.end(), world.begin(), world.end());
}

}  // namespace platform
