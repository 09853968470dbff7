/*
 * Keeps a value inside a range and mirrors it in a fill image and a handle. Value changes end in
 * Set, which cleans the number, stores it, refreshes the visuals and only then raises
 * onValueChanged, so a listener already sees the new state. Pointer input arrives as a 0..1
 * fraction of the slider's rectangle and takes the same path.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/PointerInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTree.h"

namespace engine {

float Slider::Clean(float v) const {
    // NaN is replaced first, because clamping would let it through.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    // Rounding after the clamp stays in range because SetRange rounds the ends as well in this
    // mode.
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float next = Clean(v);
    const bool changed = next != value_;
    value_ = next;
    RefreshVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return;
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    if (wholeNumbers_) {
        min_ = std::round(min_);
        max_ = std::round(max_);
    }
    // Fits the value to the new range: 8 in a range cut to 0..5 becomes 5 and raises
    // onValueChanged.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    SetRange(min_, max_);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    RefreshVisuals();
}

float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetFill(Image* fill) {
    fill_ = fill;
    RefreshVisuals();
}

void Slider::SetHandle(SceneObject* handle) {
    handle_ = handle;
    RefreshVisuals();
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (Usable()) FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (Usable()) FollowPointer(e.position);
}

void Slider::FollowPointer(Vec2 canvasPos) {
    const Rect r = UiTree::CanvasRect(Owner());
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const float extent = horizontal ? r.Width() : r.Height();
    if (extent <= 0) return;
    float t = horizontal ? (canvasPos.x - r.min.x) / extent : (canvasPos.y - r.min.y) / extent;
    t = std::clamp(t, 0.0f, 1.0f);
    // The pointer fraction grows rightwards and upwards, so the other two directions flip it. For
    // RightToLeft over x 100..300, a press at 150 gives 0.25 and then 0.75.
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::RefreshVisuals() {
    const float t = NormalizedValue();
    if (Image* fill = fill_.Get()) fill->SetFillAmount(t);
    if (SceneObject* handle = handle_.Get()) {
        // The handle slides across the slider's own rectangle, in the slider's local units.
        const Transform& tr = GetTransform();
        const Vec2 size = tr.Size();
        const Vec2 pivot = tr.Pivot();
        const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
        // Undoes the same flip, so the handle lands under the pointer. With width 200, pivot 0.5
        // and along 0.75, x is 50.
        const float along = reversed ? 1.0f - t : t;
        Vec3 p = handle->GetTransform().LocalPosition();
        if (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft)
            p.x = size.x * (along - pivot.x);
        else
            p.y = size.y * (along - pivot.y);
        handle->GetTransform().SetLocalPosition(p);
    }
}

}  // namespace engine
