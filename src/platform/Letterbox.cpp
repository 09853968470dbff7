/*
 * Maps points between canvas and output with one scale and two offsets, all fixed in the
 * constructor.
 */
#include "platform/Letterbox.h"

#include <algorithm>

namespace platform {

// Sizes below 1 are raised to 1, which keeps the scale above zero for the division in
// PixelToCanvas. For 1920 x 1080 the scale is min(2.667, 0.84375) = 0.84375 and offsetX_ is (1920
// - 607.5) / 2 = 656.25.
Letterbox::Letterbox(int outputWidth, int outputHeight)
    : outputWidth_(std::max(outputWidth, 1)), outputHeight_(std::max(outputHeight, 1)) {
    const float w = static_cast<float>(outputWidth_), h = static_cast<float>(outputHeight_);
    scale_ = std::min(w / kCanvasWidth, h / kCanvasHeight);
    offsetX_ = (w - kCanvasWidth * scale_) * 0.5f;
    offsetY_ = (h - kCanvasHeight * scale_) * 0.5f;
}

engine::Vec2 Letterbox::CanvasToPixel(engine::Vec2 c) const {
    return {offsetX_ + c.x * scale_, offsetY_ + (kCanvasHeight - c.y) * scale_};
}

engine::Vec2 Letterbox::PixelToCanvas(engine::Vec2 p) const {
    return {(p.x - offsetX_) / scale_, kCanvasHeight - (p.y - offsetY_) / scale_};
}

bool Letterbox::InsideCanvas(engine::Vec2 p) const {
    const engine::Vec2 c = PixelToCanvas(p);
    return c.x >= 0 && c.x <= kCanvasWidth && c.y >= 0 && c.y <= kCanvasHeight;
}

}  // namespace platform
