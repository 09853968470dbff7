/*
 * Moves five cards by pointer drag or by PrevPage and NextPage. During a drag Update places the
 * cards directly, then hands over to the SetPage routine, which completes the move or the return.
 * After a move the card list is rotated and InitPosition puts each card in the slot of its new
 * index, so index 2 is the centre again. isScroll shuts out input from the handover until SetPage
 * ends.
 */
#include "ui/RewardScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

// Slot 2 is the centre at x = 0. With a width of 800 the five stand at -1600, -800, 0, 800 and
// 1600.
engine::Vec3 RewardScroll::SlotPosition(int i) const {
    const float w = static_cast<float>(ContentWidth);
    return {static_cast<float>(i - 2) * w, i == 2 ? centerY : sideY, 1.0f};
}

engine::Vec3 RewardScroll::SlotScale(int i) {
    const float s = i == 2 ? 1.0f : 0.6f;
    return {s, s, 1.0f};
}

void RewardScroll::Awake() { InitPosition(); }

void RewardScroll::InitPosition() {
    move = false;
    const int n = std::min<int>(kCardCount, static_cast<int>(tsChapter.size()));
    for (int i = 0; i < n; ++i) {
        if (!tsChapter[i]) continue;
        engine::Transform& t = tsChapter[i]->GetTransform();
        t.SetLocalPosition(SlotPosition(i));
        t.SetLocalScale(SlotScale(i));
    }
    isScroll = false;
}

void RewardScroll::Update() {
    if (isScroll) return;
    const engine::PointerInput& pointer = engine::Engine::Current().Pointer();
    if (pointer.WasPressedThisFrame()) {
        move = true;
        vStartPos = pointer.Position();
    }
    if (!move) return;

    const float w = static_cast<float>(ContentWidth);
    const float diff = pointer.Position().x - vStartPos.x;
    const float a = std::fabs(diff);
    const bool atFirst = centerPage <= 0;
    // With no rows or just one, both ends hold and a drag either way returns.
    const bool atLast = centerPage + 1 >= rowCount;
    // Dragging right shows the previous row, dragging left the next one.
    const bool beyond = (diff > 0 && atFirst) || (diff < 0 && atLast);

    // At a width of 800, cards follow between 30 and 560 units, and from 560 the page turns
    // without waiting for the release.
    if (a > 30.0f && a < 0.7f * w) {
        UpdatePage(diff < 0, a / w, false);
    } else if (a >= 0.7f * w) {
        move = false;
        isScroll = true;
        // isR gives the direction the cards travel, not the drag. A return runs against the drag,
        // hence the opposite comparison.
        if (beyond)
            StartSetPage(diff > 0, true);
        else
            StartSetPage(diff < 0, false);
        return;
    }

    if (!pointer.WasReleasedThisFrame()) return;
    move = false;
    if (diff == 0) return;
    isScroll = true;
    // At a width of 800, a release at 399 returns and one at 400 moves a row.
    if (a < 0.5f * w || beyond)
        StartSetPage(diff > 0, true);
    else
        StartSetPage(diff < 0, false);
}

void RewardScroll::StartSetPage(bool isR, bool isReturn) {
    // Two routines at once would both place the same cards.
    StopRoutine(_coPage);
    _coPage = StartRoutine(SetPage({}, isR, isReturn));
}

void RewardScroll::PlaceBetween(int card, int fromSlot, int toSlot, float progress) {
    if (card < 0 || card >= static_cast<int>(tsChapter.size()) || !tsChapter[card]) return;
    const float p = std::clamp(progress, 0.0f, 1.0f);
    engine::Transform& t = tsChapter[card]->GetTransform();
    t.SetLocalPosition(engine::Vec3::Lerp(SlotPosition(fromSlot), SlotPosition(toSlot), p));
    t.SetLocalScale(engine::Vec3::Lerp(SlotScale(fromSlot), SlotScale(toSlot), p));
}

// Four cards move; the fifth has no slot beyond the edge and stays. Forward at progress 0.25 and
// width 800, the centre card reaches x = -200 and scale 0.9.
void RewardScroll::UpdatePage(bool isR, float progress, bool isReturn) {
    if (progress == 0) return;
    if (Del_HideReward) Del_HideReward();
    if (!isReturn) {
        if (isR)
            for (int i = 1; i <= 4; ++i) PlaceBetween(i, i, i - 1, progress);
        else
            for (int i = 0; i <= 3; ++i) PlaceBetween(i, i, i + 1, progress);
    } else {
        if (isR)
            for (int i = 0; i <= 3; ++i) PlaceBetween(i, i + 1, i, progress);
        else
            for (int i = 1; i <= 4; ++i) PlaceBetween(i, i - 1, i, progress);
    }
}

engine::Routine RewardScroll::SetPage(std::function<void()> callback, bool isR, bool isReturn) {
    const float w = std::max(1.0f, static_cast<float>(ContentWidth));
    const float centreX = tsChapter.size() > 2 && tsChapter[2] ? tsChapter[2]->GetTransform().LocalPosition().x : 0.0f;
    // The share of a slot the centre card is already off: 200 of 800 gives 0.25. A return starts t
    // at 0.75 then, and from rest at 1, which skips the loop.
    const float s = std::min(1.0f, std::fabs(centreX) / w);
    double t = isReturn ? 1.0 - s : s;
    while (t < 1.0) {
        t += engine::Time::DeltaTime() * 2.0;
        UpdatePage(isR, s + (1.0f - s) * static_cast<float>(std::clamp(t, 0.0, 1.0)), isReturn);
        co_await engine::NextFrame{};
    }
    // Forward turns the order 0 1 2 3 4 into 1 2 3 4 0, backward into 4 0 1 2 3. This must precede
    // InitPosition, which places cards by index.
    if (!isReturn && !tsChapter.empty()) {
        if (isR) {
            ++centerPage;
            std::rotate(tsChapter.begin(), tsChapter.begin() + 1, tsChapter.end());
        } else {
            --centerPage;
            std::rotate(tsChapter.rbegin(), tsChapter.rbegin() + 1, tsChapter.rend());
        }
        if (Del_CardsRotated) Del_CardsRotated(isR);
    }
    InitPosition();
    move = false;
    isScroll = false;
    if (callback) callback();
    if (Del_UpdateChapter) Del_UpdateChapter();
}

void RewardScroll::PrevPage() {
    if (centerPage - 1 < 0 || isScroll) return;
    move = true;
    // Set before the routine starts, so repeated calls during the move are ignored.
    isScroll = true;
    StartSetPage(false, false);
}

void RewardScroll::NextPage() {
    if (centerPage + 1 >= rowCount || isScroll) return;
    move = true;
    isScroll = true;
    StartSetPage(true, false);
}
