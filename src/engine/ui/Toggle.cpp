/*
 * Holds an on/off state, shows it through a checkmark and keeps it consistent with an optional
 * group. Set may be refused by the group, while ForceOff is the group's way round that check.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.Get()) g->Leave(*this);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.Get();
    // The last toggle of a group that must keep one on stays on.
    if (!on && isOn_ && g && !g->allowSwitchOff && g->ActiveToggles().size() == 1) return;
    const bool changed = on != isOn_;
    isOn_ = on;
    if (SceneObject* mark = checkmark_.Get()) mark->SetActive(on);
    // The other members go off before this toggle's own listeners run. They raise their
    // onValueChanged even when this change is silent.
    if (on && g) g->TurnedOn(*this);
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::ForceOff() {
    if (!isOn_) return;
    isOn_ = false;
    if (SceneObject* mark = checkmark_.Get()) mark->SetActive(false);
    onValueChanged.Invoke(false);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetCheckmark(SceneObject* graphic) {
    checkmark_ = graphic;
    if (graphic) graphic->SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Leave(*this);
    group_ = group;
    if (group) {
        group->Join(*this);
        // A toggle that joins while on turns the existing members off.
        if (isOn_) group->TurnedOn(*this);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (Usable()) SetIsOn(!isOn_);
}

}  // namespace engine
