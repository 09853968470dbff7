#include "engine/PointerInput.h"

#include "engine/Engine.h"
#include "engine/Collider2D.h"
#include "engine/Physics2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

enum class Hook { Down, Drag, Up, Click };

bool TakesInput(const SceneObject& o) {
    // The kept typed lookups rule out most objects without a cast per component.
    const Graphic* graphic = o.GetComponent<Graphic>();
    const bool handler = o.GetComponent<PointerHandler>() != nullptr;
    if (!graphic && !handler) return false;
    // A lone picture answers by itself (most elements are one).
    if (!handler && o.Components().size() == 1) return graphic->IsActiveAndEnabled() && graphic->raycastTarget;
    for (auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const PointerHandler*>(c.get())) return true;
    }
    return false;
}

const PointerHandler* HandlerOn(const SceneObject& o) {
    if (!o.GetComponent<PointerHandler>()) return nullptr;
    for (auto& c : o.Components())
        if (c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<const PointerHandler*>(c.get())) return h;
    return nullptr;
}

// The nearest object at or above `hit` with a handler; the hit itself when there is none, so that
// plain game components on a collider's object still get their events.
SceneObject* PressTarget(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->Parent())
        if (HandlerOn(*o)) return o;
    return hit;
}

// The object that takes the drags of a press on `target`: the target itself unless its handler
// passes drags on, then the nearest ancestor whose handler takes them.
SceneObject* DragOwner(SceneObject* target) {
    if (!target) return nullptr;
    const PointerHandler* h = HandlerOn(*target);
    if (!h || h->TakesDrag()) return target;
    for (SceneObject* o = target->Parent(); o; o = o->Parent())
        if (const PointerHandler* up = HandlerOn(*o); up && up->TakesDrag()) return o;
    return target;
}

void Send(SceneObject* target, Hook hook, const PointerEvent& e) {
    if (!target || !target->ActiveInHierarchy()) return;
    // Callbacks may add, remove or destroy components: walk a snapshot of weak handles.
    std::vector<Ref<Component>> snapshot;
    for (auto& c : target->Components()) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        switch (hook) {
            case Hook::Down: c->OnPointerDown(e); break;
            case Hook::Drag: c->OnDrag(e); break;
            case Hook::Up: c->OnPointerUp(e); break;
            case Hook::Click: c->OnPointerClick(e); break;
        }
    }
}

}  // namespace

void PointerInput::Press(Vec2 canvasPos, int pointerId) { queued_.push_back({Kind::Press, canvasPos, pointerId}); }
void PointerInput::Move(Vec2 canvasPos, int pointerId) { queued_.push_back({Kind::Move, canvasPos, pointerId}); }
void PointerInput::Release(Vec2 canvasPos, int pointerId) {
    queued_.push_back({Kind::Release, canvasPos, pointerId});
}
void PointerInput::CancelAll() {
    for (auto& [id, s] : states_)
        if (s.pressed) queued_.push_back({Kind::Cancel, s.position, id});
}

void PointerInput::Dispatch() {
    for (auto& [id, s] : states_) s.pressedThisFrame = s.releasedThisFrame = false;
    // Events queued by the callbacks themselves wait for the next frame.
    std::vector<Raw> batch;
    batch.swap(queued_);
    for (const Raw& r : batch) {
        State& s = states_[r.pointerId];
        switch (r.kind) {
            case Kind::Press:
                // A press without the release of the previous one: end that press first.
                if (s.pressed) DoRelease(s, {Kind::Cancel, s.position, r.pointerId}, true);
                DoPress(s, r);
                break;
            case Kind::Move: DoMove(s, r); break;
            case Kind::Release:
                if (!s.pressed) {
                    s.position = r.position;
                    break;
                }
                if (!(r.position == s.position)) DoMove(s, {Kind::Move, r.position, r.pointerId});
                DoRelease(s, r, false);
                break;
            case Kind::Cancel:
                if (s.pressed) DoRelease(s, r, true);
                break;
        }
    }
}

PointerEvent PointerInput::MakeEvent(const State& s, int pointerId, Vec2 delta) const {
    PointerEvent e;
    e.pointerId = pointerId;
    e.position = s.position;
    e.worldPosition = Camera::ScreenToWorld(s.position).XY();
    e.delta = delta;
    e.pressPosition = s.pressPosition;
    e.pressed = s.target;
    return e;
}

void PointerInput::DoPress(State& s, const Raw& r) {
    s.position = r.position;
    s.pressPosition = r.position;
    s.pressed = true;
    s.pressedThisFrame = true;
    SceneObject* hit = Raycast(r.position);
    SceneObject* target = PressTarget(hit);
    s.target = target;
    s.dragOwner = DragOwner(target);
    s.clickable = target != nullptr;
    PointerEvent e = MakeEvent(s, r.pointerId, {});
    e.hit = hit;
    Send(target, Hook::Down, e);
}

void PointerInput::DoMove(State& s, const Raw& r) {
    const Vec2 delta = r.position - s.position;
    s.position = r.position;
    if (!s.pressed) return;
    SceneObject* target = s.target.Get();
    SceneObject* owner = s.dragOwner.Get();
    if (owner && owner != target && Vec2::Distance(r.position, s.pressPosition) > kDragThreshold) {
        // The drag leaves the button for its scroll view: the button's press ends without a click.
        Send(target, Hook::Up, MakeEvent(s, r.pointerId, delta));
        s.target = owner;
        s.clickable = false;
        target = owner;
        Send(target, Hook::Down, MakeEvent(s, r.pointerId, {}));
    }
    if (target == s.target.Get() && target) Send(target, Hook::Drag, MakeEvent(s, r.pointerId, delta));
}

void PointerInput::DoRelease(State& s, const Raw& r, bool cancelled) {
    s.position = r.position;
    s.pressed = false;
    s.releasedThisFrame = true;
    SceneObject* target = s.target.Get();
    PointerEvent e = MakeEvent(s, r.pointerId, {});
    SceneObject* hit = cancelled ? nullptr : Raycast(r.position);
    e.hit = hit;
    const bool click = !cancelled && s.clickable && target && PressTarget(hit) == target;
    s.target.Reset();
    s.dragOwner.Reset();
    s.clickable = false;
    Send(target, Hook::Up, e);
    if (click) Send(target, Hook::Click, e);
}

Vec2 PointerInput::Position(int pointerId) const {
    auto it = states_.find(pointerId);
    return it == states_.end() ? Vec2{} : it->second.position;
}

bool PointerInput::IsPressed(int pointerId) const {
    auto it = states_.find(pointerId);
    return it != states_.end() && it->second.pressed;
}

bool PointerInput::WasPressedThisFrame(int pointerId) const {
    auto it = states_.find(pointerId);
    return it != states_.end() && it->second.pressedThisFrame;
}

bool PointerInput::WasReleasedThisFrame(int pointerId) const {
    auto it = states_.find(pointerId);
    return it != states_.end() && it->second.releasedThisFrame;
}

SceneObject* PointerInput::PressedObject(int pointerId) const {
    auto it = states_.find(pointerId);
    return it == states_.end() ? nullptr : it->second.target.Get();
}

SceneObject* PointerInput::PressTargetAt(Vec2 canvasPos) const { return PressTarget(Raycast(canvasPos)); }

SceneObject* PointerInput::Raycast(Vec2 canvasPos) const {
    Engine& engine = Engine::Current();
    if (SceneObject* hit = UiTree::TopmostAt(engine, canvasPos, &TakesInput)) return hit;
    const std::vector<Collider2D*> hits = engine.Physics().OverlapPointAll(Camera::ScreenToWorld(canvasPos).XY());
    // Colliders come in creation order; the last one created lies on top.
    return hits.empty() ? nullptr : &hits.back()->Owner();
}

}  // namespace engine
