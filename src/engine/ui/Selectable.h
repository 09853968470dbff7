#pragma once
// Base of the UI controls the player presses (button, toggle, slider, input field): an interactable
// flag and the held state, with the tint a renderer applies for each.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Held down by a pointer that has not been released or dragged away.
    bool IsHeld() const { return held_; }
    // The colour multiplied into the control's picture: dimmed when not interactable, darker while held.
    Color CurrentTint() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    // Takes input: interactable, active and enabled.
    bool Usable() const { return interactable_ && IsActiveAndEnabled(); }
    void OnDisable() override { held_ = false; }

private:
    bool interactable_ = true;
    bool held_ = false;
};

}  // namespace engine
