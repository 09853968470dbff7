#pragma once
// Base of the UI elements that draw something (images, texts): a colour, and whether the element
// catches the pointer.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // Takes pointer input: a press inside it stops here (or at its nearest handling ancestor)
    // instead of reaching what lies beneath.
    bool raycastTarget = true;

protected:
    explicit Graphic(Color c = Color::White(), bool raycast = true) : raycastTarget(raycast), color_(c) {}

private:
    Color color_;
};

}  // namespace engine
