#include "engine/ui/ImageFlipbook.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace engine {

void ImageFlipbook::OnEnable() {
    elapsed_ = 0;
    frame_ = -1;
    Show(0);
}

void ImageFlipbook::Update() {
    if (frames.empty()) return;
    const float step = std::max(frameTime, 1e-3f);
    // Kept within one loop so a long battle does not wear the float down.
    elapsed_ = std::fmod(elapsed_ + Time::DeltaTime(), step * static_cast<float>(frames.size()));
    Show(static_cast<int>(elapsed_ / step) % static_cast<int>(frames.size()));
}

void ImageFlipbook::Show(int frame) {
    if (frame == frame_ || frames.empty()) return;
    frame_ = frame;
    if (Image* image = Owner().GetComponent<Image>()) image->SetSprite(frames[static_cast<std::size_t>(frame)]);
}

}  // namespace engine
