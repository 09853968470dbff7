/*
 * Takes a free number from the pool, or makes one, and shows it beside the thing that was hit.
 * ShowDamageText claims the number and notes the target's place; a frame later CoPlaceText starts
 * it and KeepInSight shifts it clear of the other numbers, the screen edges and the tank grid.
 * When its clip ends the number calls back into DamageTextFinishAnim and can be taken again.
 */
#include "battle/hud/DamageTextController.h"

#include "battle/hud/DamageText.h"

#include <algorithm>

#include "battle/tanks/MyTankController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

void DamageTextController::Init() {
    BaseController::Init();
    _damageTextList.clear();
}

void DamageTextController::InitCache() { instance = this; }

engine::Routine DamageTextController::ResetGame() {
    for (auto& text : _damageTextList)
        if (text) {
            // Clearing the flag by hand returns numbers cut off in mid-rise to the pool.
            text->bUseingNow = false;
            text->Owner().SetActive(false);
        }
    co_return;
}

void DamageTextController::ShowDamageText(engine::Transform* targetTrans, int damage) {
    if (!targetTrans) return;
    DamageText* text = nullptr;
    // Destroyed numbers leave empty references, which must go first because the search below
    // dereferences each entry unchecked.
    std::erase_if(_damageTextList, [](const engine::Ref<DamageText>& t) { return !t; });
    for (auto& t : _damageTextList)
        if (!t->bUseingNow) {
            text = t.Get();
            break;
        }
    if (!text) {
        engine::SceneObject* made = engine::Engine::Current().Res().Instantiate(damageTextPrefab, &Owner());
        if (!made) return;
        text = made->GetComponent<DamageText>();
        if (!text) text = &made->AddComponent<DamageText>();
        text->InitCache();
        // The callback holds a reference, not a raw pointer, so a destroyed number arrives as null
        // and is ignored.
        engine::Ref<DamageText> made_ref(text);
        text->Del_FinishAnim = [this, made_ref] { DamageTextFinishAnim(made_ref.Get()); };
        _damageTextList.emplace_back(text);
    }
    // Claimed a frame before InitDamageAndPlay does it, so a second hit in the same frame cannot
    // take the same number.
    text->bUseingNow = true;
    // The number stays under this controller and only takes the target's place: parenting it to
    // the target for a frame would lose it with a boss, whose object is destroyed at its death.
    text->Owner().SetActive(false);
    text->Owner().GetTransform().SetPosition(targetTrans->Position());
    // Number and target go in as references because either can be destroyed during the frame's
    // wait.
    StartRoutine(CoPlaceText(text, &targetTrans->Owner(), damage));
}

engine::Routine DamageTextController::CoPlaceText(engine::Ref<DamageText> text, engine::Ref<engine::SceneObject> target,
                                                  int damage) {
    co_await engine::NextFrame{};
    if (!text) co_return;
    engine::Transform& t = text->Owner().GetTransform();
    // Follows a target that moved during the wait; if the target is gone, the place noted by
    // ShowDamageText stands.
    if (target) t.SetPosition(target->GetTransform().Position());
    engine::Vec3 local = t.LocalPosition();
    local.x += static_cast<float>(engine::Random::Shared().Range(-35, 35));
    local.z = 0;
    t.SetLocalPosition(local);
    // This must come before KeepInSight, which reads the extent that the digits have just set.
    text->InitDamageAndPlay(damage);
    KeepInSight(*text);
}

namespace {

using engine::Rect;
using engine::Vec2;

Rect Box(Vec2 centre, Vec2 extent) {
    return Rect{{centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f}, {centre.x + extent.x * 0.5f, centre.y + extent.y * 0.5f}};
}

float OverlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    // Boxes that merely touch count as apart, so neighbours may sit edge to edge.
    return w > 0 && h > 0 ? w * h : 0.0f;
}

// Moves a number's centre so that its whole rise stays on the screen and out of `avoid`.
Vec2 Fit(Vec2 c, Vec2 extent, const Rect& avoid, bool hasAvoid) {
    const float rise = DamageText::kRise;
    const Vec2 screen = engine::Camera::kCanvasSize;
    auto clamp = [&](Vec2 p) {
        p.x = std::clamp(p.x, extent.x * 0.5f, screen.x - extent.x * 0.5f);
        // The rise is kept free at the top: a number 48 high stays at least 24 + 60 = 84 below the
        // upper edge. The extent must fit the canvas, since std::clamp needs its low bound not
        // above its high one.
        p.y = std::clamp(p.y, extent.y * 0.5f, screen.y - extent.y * 0.5f - rise);
        return p;
    };
    c = clamp(c);
    if (!hasAvoid) return c;
    // The rise's whole path, pushed out of the area the shortest way.
    const Rect path{{c.x - extent.x * 0.5f, c.y - extent.y * 0.5f}, {c.x + extent.x * 0.5f, c.y + extent.y * 0.5f + rise}};
    if (OverlapArea(path, avoid) <= 0) return c;
    // Each value is the shift that clears the area on that side. A path spanning x 100 to 236
    // against an area spanning 200 to 600 needs 36 to the left or 500 to the right, so left wins
    // unless a vertical shift is shorter.
    const float left = path.max.x - avoid.min.x, right = avoid.max.x - path.min.x;
    const float down = path.max.y - avoid.min.y, up = avoid.max.y - path.min.y;
    const float least = std::min({left, right, down, up});
    if (least == left) c.x -= left;
    else if (least == right) c.x += right;
    else if (least == down) c.y -= down;
    else c.y += up;
    // The shift may have crossed a screen edge, so the screen bounds have the last word.
    return clamp(c);
}

}  // namespace

// Numbers that land on one another read as one false number; numbers off the screen or over the
// grid hide what matters. A new number takes the nearest free place beside its target.
void DamageTextController::KeepInSight(DamageText& text) {
    if (!text.text()) return;
    const Vec2 extent = text.extent();
    Rect avoid;
    bool hasAvoid = false;
    if (MyTankController* grid = MyTankController::instance.Get())
        if (engine::SceneObject* area = grid->gridTrans(); area && area->ActiveInHierarchy()) {
            avoid = engine::UiTree::CanvasRect(*area);
            hasAvoid = true;
        }
    // A member reused between calls, which saves an allocation for each number.
    std::vector<Rect>& shown = _shown;
    shown.clear();
    for (const engine::Ref<DamageText>& other : _damageTextList)
        if (DamageText* o = other.Get(); o && o != &text && o->bUseingNow && o->Owner().ActiveSelf() && o->text())
            shown.push_back(Box(engine::UiTree::SpaceToCanvas(o->Owner(), o->text()->Owner().GetTransform().Position()), o->extent()));

    // The label starts its rise at the number's own place.
    engine::Transform& t = text.Owner().GetTransform();
    // Candidates are compared in canvas units, the same units as the extents and the grid's
    // rectangle; the winner is converted back at the end.
    const Vec2 start = engine::UiTree::SpaceToCanvas(text.Owner(), t.Position());
    // Above first (numbers rise), then beside, then below.
    const float h = extent.y, w = extent.x;
    const Vec2 steps[] = {{0, 0},      {0, h},      {w, 0},      {-w, 0},      {0, 2 * h},  {w, h},      {-w, h},
                          {0, -h},     {0, 3 * h},  {w, 2 * h},  {-w, 2 * h},  {2 * w, 0},  {-2 * w, 0}, {0, 4 * h},
                          {w, -h},     {-w, -h},    {2 * w, h},  {-2 * w, h},  {0, -2 * h}, {0, 5 * h}};
    Vec2 best = Fit(start, extent, avoid, hasAvoid);
    // Negative means no place has been tried yet, so the first candidate is taken whatever it
    // overlaps.
    float bestOverlap = -1;
    for (const Vec2& step : steps) {
        const Vec2 c = Fit(start + step, extent, avoid, hasAvoid);
        float overlap = 0;
        for (const Rect& r : shown) overlap += OverlapArea(Box(c, extent), r);
        // Strictly less, so on a tie the earlier and therefore preferred step stays.
        if (bestOverlap < 0 || overlap < bestOverlap) {
            best = c;
            bestOverlap = overlap;
        }
        // The first place without overlap ends the search; if there is none, the least covered
        // place is used.
        if (overlap <= 0) break;
    }
    t.SetPosition(engine::UiTree::CanvasToSpace(text.Owner(), best));
}

void DamageTextController::DamageTextFinishAnim(DamageText* damageText) {
    if (!damageText) return;
    damageText->Owner().GetTransform().SetLocalPosition({0, 0, 0});
    damageText->Owner().SetActive(false);
}
