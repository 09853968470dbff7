#pragma once
// A UI button: a press and a release on the same button raise onClick, unless it is not interactable.
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Listeners<> onClick;

    // Drags of a press on a button belong to the list it sits in.
    bool TakesDrag() const override { return false; }
    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace engine
