/*
 * Watches how far the content has been dragged from the current page and hands over to a glide
 * that brings it to rest on one. While the glide runs the scroll view is disabled, which is also
 * how the frame update knows to leave the content alone; settling enables it again. Pages lie side
 * by side towards negative x, so page 2 at a width of 720 rests at x = -1440.
 */
#include "ui/Scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/ScrollView.h"

void Scroll::Awake() { SetScrollEnabled(true); }

float Scroll::ContentX() const { return rt ? -rt->GetTransform().LocalPosition().x : 0.0f; }

void Scroll::SetScrollEnabled(bool on) {
    if (sr) sr->SetEnabled(on);
}

void Scroll::Update() {
    const engine::PointerInput& pointer = engine::Engine::Current().Pointer();
    if (pointer.WasPressedThisFrame()) _move = true;
    if (!_move || !rt) return;
    if (!sr || !sr->Enabled()) return;  // a snap is running

    const float x = ContentX();
    const float w = static_cast<float>(_ContentWidth);
    const float pageX = static_cast<float>(curPage) * w;
    const int n = PageCount();
    // A long drag turns the page without waiting for the release: from page 1 at width 720 the
    // limit is 720 + 504 = 1224.
    if (x >= pageX + 0.7f * w && curPage + 1 < n) {
        GoPage(curPage + 1);
        return;
    }
    if (x <= pageX - 0.7f * w && curPage > 0) {
        GoPage(curPage - 1);
        return;
    }
    if (!pointer.WasReleasedThisFrame()) return;
    // Past the first or last page a release snaps back like a short drag.
    if (x >= pageX + 0.3f * w && curPage + 1 < n)
        GoPage(curPage + 1);
    else if (x <= pageX - 0.3f * w && curPage > 0)
        GoPage(curPage - 1);
    else
        GoPage(curPage);
}

void Scroll::GoPage(int page) {
    SetScrollEnabled(false);
    curPage = page;
    // curPage is already the new page here, so a listener can read it.
    if (delegate_CurPageChanged) delegate_CurPageChanged();
    // A glide still running is dropped, since two would both write the content's position.
    StopRoutine(_coMove);
    _coMove = StartRoutine(ScrollMove());
}

engine::Routine Scroll::ScrollMove() {
    if (!rt) co_return;
    engine::Transform& content = rt->GetTransform();
    const float w = std::max(1.0f, static_cast<float>(_ContentWidth));
    const float x0 = content.LocalPosition().x;
    const float target = -static_cast<float>(curPage) * w;
    // The glide is shorter the nearer it starts: 0.3 of a page away t begins at 0.7 and, growing
    // by 2 a second, needs 0.15 seconds; a whole page needs 0.5.
    double t = 1.0 - std::fabs(x0 - target) / w;
    while (t < 1.0) {
        t += engine::Time::DeltaTime() * 2.0;
        const engine::Vec3 p = content.LocalPosition();
        content.SetLocalPosition({x0 + (target - x0) * static_cast<float>(std::clamp(t, 0.0, 1.0)), p.y, p.z});
        co_await engine::NextFrame{};
    }
    // Writes the exact target, also when the content was already there and the loop never ran.
    const engine::Vec3 p = content.LocalPosition();
    content.SetLocalPosition({target, p.y, p.z});
    Settled();
}

void Scroll::Settled() {
    SetScrollEnabled(true);
    _move = false;
    if (delegate_PageSettled) delegate_PageSettled(curPage);
}

void Scroll::PrevPage() {
    if (curPage <= 0) return;
    _move = true;
    GoPage(curPage - 1);
}

void Scroll::NextPage() {
    if (curPage + 1 >= PageCount()) return;
    _move = true;
    GoPage(curPage + 1);
}

void Scroll::SetPage(int page) {
    if (page < 0 || page >= PageCount()) return;
    // A stopped glide never reaches its own Settled(), so the call at the end of this method
    // enables the scroll view again.
    StopRoutine(_coMove);
    curPage = page;
    if (delegate_CurPageChanged) delegate_CurPageChanged();
    if (rt) {
        engine::Transform& content = rt->GetTransform();
        const engine::Vec3 p = content.LocalPosition();
        content.SetLocalPosition({-static_cast<float>(page * _ContentWidth), p.y, p.z});
    }
    Settled();
}
