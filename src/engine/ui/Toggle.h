#pragma once
// A UI on/off switch: a click flips it; its checkmark object is shown while it is on. In a toggle
// group, turning one on turns the others off.
#include "engine/Ref.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    ~Toggle() override;

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged when the state changes. A group that does not allow switching off may
    // refuse to turn its last toggle off.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void SetCheckmark(SceneObject* graphic);
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    Listeners<bool> onValueChanged;

    bool TakesDrag() const override { return false; }
    void OnPointerClick(const PointerEvent& e) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    // Off without asking the group (the group itself turns members off).
    void ForceOff();

    bool isOn_ = false;
    Ref<SceneObject> checkmark_;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
