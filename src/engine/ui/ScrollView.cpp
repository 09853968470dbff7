/*
 * Turns pointer drags into movement of a content object and lets it glide on after the release.
 * The rectangles, pointer positions and velocity are held in the local space of the content's
 * parent, so they can be added and compared directly. Drags, glides and SetNormalizedPosition go
 * through MoveContent, which applies Limit and raises onValueChanged. LateUpdate derives the
 * velocity from how far the content really moved, then spends it once the drag has ended.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/PointerInput.h"
#include "engine/Time.h"
#include "engine/ui/UiTree.h"

namespace engine {

SceneObject& ScrollView::ViewportObject() const {
    SceneObject* v = viewport_.Get();
    return v ? *v : Owner();
}

// The local position is where the pivot sits, so the min corner lies size * pivot before it: width
// 200, pivot 0.5 and position 0 give -100..100. Rotation is not counted. Callers must have checked
// content_ first.
Rect ScrollView::ContentRect() const {
    const Transform& t = content_->GetTransform();
    const Vec3 s = t.LocalScale();
    const Vec2 size{t.Size().x * s.x, t.Size().y * s.y};
    const Vec2 min = t.LocalPosition().XY() - Vec2{size.x * t.Pivot().x, size.y * t.Pivot().y};
    return Rect::FromMinMax(min, min + size);
}

Rect ScrollView::ViewRect() const {
    const Rect world = UiTree::SpaceRect(ViewportObject().GetTransform());
    const Transform* parent = content_->GetTransform().Parent();
    if (!parent) return world;
    const float z = ViewportObject().GetTransform().Position().z;
    return Rect::FromMinMax(parent->InverseTransformPoint({world.min.x, world.min.y, z}).XY(),
                            parent->InverseTransformPoint({world.max.x, world.max.y, z}).XY());
}

Vec2 ScrollView::PointerLocal(Vec2 canvasPos) const {
    const Transform* parent = content_->GetTransform().Parent();
    return parent ? UiTree::CanvasToLocal(*parent, canvasPos) : UiTree::CanvasToSpace(Owner(), canvasPos).XY();
}

// An axis that is switched off, or has no spare content, keeps its present coordinate. Clamping
// therefore only handles content larger than the view, where at most one of an axis's two edge
// corrections applies. With a view of 0..100 and content at 0..300, a shift of -250 gives
// -250..50; the right edge is 50 short, so the shift ends as -200.
Vec2 ScrollView::Limit(Vec2 local) const {
    const Rect view = ViewRect();
    const Rect content = ContentRect();
    const Vec2 now = content_->GetTransform().LocalPosition().XY();
    const bool alongX = horizontal && content.Width() > view.Width();
    const bool alongY = vertical && content.Height() > view.Height();
    Vec2 p{alongX ? local.x : now.x, alongY ? local.y : now.y};
    if (movement == Movement::Clamped) {
        // Keep the viewport covered: the content's edges may not come inside the viewport's.
        const Vec2 shift = p - now;
        const Rect moved{content.min + shift, content.max + shift};
        if (alongX) {
            if (moved.min.x > view.min.x) p.x -= moved.min.x - view.min.x;
            if (moved.max.x < view.max.x) p.x += view.max.x - moved.max.x;
        }
        if (alongY) {
            if (moved.min.y > view.min.y) p.y -= moved.min.y - view.min.y;
            if (moved.max.y < view.max.y) p.y += view.max.y - moved.max.y;
        }
    }
    return p;
}

// Compares the limited position, not the requested one, so pushing against an edge raises no
// event.
bool ScrollView::MoveContent(Vec2 local) {
    Transform& t = content_->GetTransform();
    const Vec3 now = t.LocalPosition();
    const Vec2 p = Limit(local);
    if (p == now.XY()) return false;
    t.SetLocalPosition({p.x, p.y, now.z});
    onValueChanged.Invoke(NormalizedPosition());
    return true;
}

// With a view of 0..100 and content at -50..250 the spare width is 200 and x is 50 / 200 = 0.25.
// Unrestricted movement can give values outside 0..1.
Vec2 ScrollView::NormalizedPosition() const {
    if (!content_) return {};
    const Rect view = ViewRect();
    const Rect content = ContentRect();
    const float spareX = content.Width() - view.Width();
    const float spareY = content.Height() - view.Height();
    return {spareX > 0 ? (view.min.x - content.min.x) / spareX : 0.0f,
            spareY > 0 ? (view.min.y - content.min.y) / spareY : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
    if (!content_ || std::isnan(n.x) || std::isnan(n.y)) return;
    const Rect view = ViewRect();
    const Rect content = ContentRect();
    const Vec2 targetMin{view.min.x - n.x * (content.Width() - view.Width()),
                         view.min.y - n.y * (content.Height() - view.Height())};
    const Vec2 now = content_->GetTransform().LocalPosition().XY();
    // Cleared first, or a running glide would carry the content away from the requested place.
    velocity_ = {};
    MoveContent(now + (targetMin - content.min));
}

void ScrollView::OnPointerDown(const PointerEvent& e) {
    if (!content_) return;
    dragging_ = true;
    velocity_ = {};
    // Both anchors are taken at the press, and each drag is measured from them. Distance lost at a
    // limit is thus not accumulated, and the content lines up with the pointer again when it comes
    // back.
    pointerStart_ = PointerLocal(e.position);
    contentStart_ = content_->GetTransform().LocalPosition().XY();
    lastFramePosition_ = contentStart_;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!dragging_ || !content_) return;
    MoveContent(contentStart_ + (PointerLocal(e.position) - pointerStart_));
}

// The velocity is kept here, as it is what LateUpdate glides on.
void ScrollView::OnPointerUp(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::LateUpdate() {
    if (!content_) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vec2 now = content_->GetTransform().LocalPosition().XY();
    if (dt <= 0) return;
    if (dragging_) {
        if (inertia) {
            // Smoothed, so that one uneven frame does not decide the glide.
            const Vec2 frameVelocity = (now - lastFramePosition_) / dt;
            velocity_ = Vec2::Lerp(velocity_, frameVelocity, std::min(dt * 10.0f, 1.0f));
        }
    } else if (inertia && velocity_.SqrLength() > 0) {
        // Raising the rate to dt makes the decay independent of the frame rate: at 0.135, a speed
        // of 1000 is 135 after one second, however many frames that took.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        // Exponential decay alone would creep on for a long time, so the tail is cut off.
        if (velocity_.Length() < 1.0f) velocity_ = {};
        const Vec2 wanted = now + velocity_ * dt;
        MoveContent(wanted);
        // A glide that meets the edge stops there.
        const Vec2 reached = content_->GetTransform().LocalPosition().XY();
        if (reached.x != wanted.x) velocity_.x = 0;
        if (reached.y != wanted.y) velocity_.y = 0;
    } else {
        velocity_ = {};
    }
    lastFramePosition_ = content_->GetTransform().LocalPosition().XY();
}

}  // namespace engine
