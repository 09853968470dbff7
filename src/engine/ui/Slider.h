#pragma once
// A UI slider: a value between a minimum and a maximum, set by pressing or dragging along the slider's
// rectangle. Also serves as a progress bar (not interactable) through its fill image and handle.
#include "engine/Ref.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return value_; }
    // Clamped to the range (and rounded with whole numbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // A reversed range is put in order; the value is kept inside it.
    void SetRange(float min, float max);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);

    // Shows the value: the fill image's fill amount, and the place along the slider of the handle
    // (a child of the slider).
    void SetFill(Image* fill);
    void SetHandle(SceneObject* handle);

    Listeners<float> onValueChanged;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    float Clean(float v) const;
    void Set(float v, bool notify);
    void FollowPointer(Vec2 canvasPos);
    void RefreshVisuals();

    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<Image> fill_;
    Ref<SceneObject> handle_;
};

}  // namespace engine
