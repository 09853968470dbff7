/*
 * Tracks whether a control is held and picks its tint from that, with the tint for a control that
 * is not interactable taking precedence.
 */
#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) held_ = false;
}

Color Selectable::CurrentTint() const {
    if (!interactable_) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (held_) return {0.78f, 0.78f, 0.78f, 1.0f};
    return Color::White();
}

void Selectable::OnPointerDown(const PointerEvent&) { held_ = Usable(); }
void Selectable::OnPointerUp(const PointerEvent&) { held_ = false; }

}  // namespace engine
