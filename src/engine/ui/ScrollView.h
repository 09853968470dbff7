#pragma once
// A UI scroll view: its content object moves under the pointer inside a viewport that clips it
// (for drawing and for input). Dragging moves the content along the allowed axes; with inertia it
// glides on after the release. Along an axis where the content is no larger than the viewport it
// stays put.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"

namespace engine {

class ScrollView : public Component, public PointerHandler {
public:
    enum class Movement { Unrestricted, Clamped };

    SceneObject* Content() const { return content_.Get(); }
    void SetContent(SceneObject* content) { content_ = content; }
    // The clipping area: the viewport object, or this object when none is set.
    SceneObject& ViewportObject() const;
    void SetViewport(SceneObject* viewport) { viewport_ = viewport; }

    bool horizontal = true;
    bool vertical = true;
    Movement movement = Movement::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the glide speed left after one second

    // 0..1 per axis: x 0 shows the content's left edge, y 0 its bottom edge (1 its top edge).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 n);
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Listeners<Vec2> onValueChanged;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Content and viewport rectangles in the local space of the content's parent.
    Rect ContentRect() const;
    Rect ViewRect() const;
    // Moves the content to `local` within the allowed axes and limits; true when it moved.
    bool MoveContent(Vec2 local);
    Vec2 Limit(Vec2 local) const;
    Vec2 PointerLocal(Vec2 canvasPos) const;

    Ref<SceneObject> content_;
    Ref<SceneObject> viewport_;
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 lastFramePosition_;
    Vec2 velocity_;
};

}  // namespace engine
