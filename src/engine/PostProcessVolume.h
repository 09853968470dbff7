#pragma once
// Post-processing settings of a camera. Only colour grading is used: contrast and saturation in
// -100..100 and a colour filter multiplied into the picture.
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct ColorGradingSettings {
    float contrast = 0;
    float saturation = 0;
    Color colorFilter = Color::White();
};

class PostProcessVolume : public Component {
public:
    std::optional<ColorGradingSettings> colorGrading;
};

}  // namespace engine
