/*
 * Passes a pointer click on to onClick while the button is usable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
    if (Usable()) onClick.Invoke();
}

}  // namespace engine
