#pragma once
// Fits the 720 x 1280 reference canvas into an output of any size, keeping its shape: the canvas is
// scaled to the largest size that fits and centred, with bars on the two other sides. Converts
// between canvas units (origin bottom-left, y up) and output pixels (origin top-left, y down).
#include "engine/Math.h"

namespace platform {

class Letterbox {
public:
    static constexpr float kCanvasWidth = 720.0f;
    static constexpr float kCanvasHeight = 1280.0f;

    Letterbox() = default;
    Letterbox(int outputWidth, int outputHeight);

    float Scale() const { return scale_; }   // pixels per canvas unit
    float OffsetX() const { return offsetX_; }
    float OffsetY() const { return offsetY_; }
    int OutputWidth() const { return outputWidth_; }
    int OutputHeight() const { return outputHeight_; }
    // The canvas area in pixels.
    float ViewWidth() const { return kCanvasWidth * scale_; }
    float ViewHeight() const { return kCanvasHeight * scale_; }

    engine::Vec2 CanvasToPixel(engine::Vec2 canvas) const;
    engine::Vec2 PixelToCanvas(engine::Vec2 pixel) const;
    // A point outside the canvas area (on a bar) is still converted; callers decide what to do.
    bool InsideCanvas(engine::Vec2 pixel) const;

private:
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    float scale_ = 1;
    float offsetX_ = 0;
    float offsetY_ = 0;
};

}  // namespace platform
