#pragma once
// A pixel canvas the procedural art is painted on: anti-aliased shape fills with solid, linear or
// radial paints, composited "over" in premultiplied floats, read out as straight-alpha ARGB8888.
// Painters work in their own units through a view (origin, pixels per unit, y up or down).
#include <cstdint>
#include <functional>
#include <vector>

#include "art/Rgba.h"
#include "art/Shape.h"

namespace art {

struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Rgba a, b;      // a at p0 (or the centre), b at p1 (or radius)
    Pt p0, p1;
    float radius = 1;

    Paint(Rgba c) : a(c), b(c) {}  // NOLINT: a colour is a solid paint
    static Paint Linear(Pt p0, Rgba a, Pt p1, Rgba b);
    static Paint Radial(Pt centre, float radius, Rgba inner, Rgba outer);
    Rgba At(float x, float y) const;
};

class Raster {
public:
    Raster(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Unit point (0, 0) sits at pixel (originX, originY); `yUp` makes unit y grow upwards.
    void SetView(float originX, float originY, float pixelsPerUnit, bool yUp);
    // Pixels as units, y down: what the UI painters use.
    void SetPixelView() { SetView(0, 0, 1, false); }
    float PixelsPerUnit() const { return scale_; }

    void Fill(const Shape& shape, const Paint& paint);
    // A fill whose edge fades over `feather` pixels each side: shadows and glows.
    void FillSoft(const Shape& shape, const Paint& paint, float featherPixels);
    // The shape grown by `outline` (in units) in the outline colour, then the shape itself.
    void FillOutlined(const Shape& shape, const Paint& paint, float outline, Rgba outlineColor);
    // Every painted pixel takes this colour, keeping its coverage (unowned tanks, shadows).
    void Recolor(Rgba color);
    // Every pixel from a function of its unit position.
    void FillAll(const std::function<Rgba(float x, float y)>& paint);

    // Straight-alpha 0xAARRGGBB, rows top to bottom.
    std::vector<std::uint32_t> ToArgb() const;
    // The composited colour at a pixel (straight alpha), for tests.
    Rgba PixelAt(int x, int y) const;

private:
    void Cover(const Shape& shape, const Paint& paint, float feather);
    void Blend(int x, int y, Rgba c, float coverage);
    std::uint32_t BleedColor(std::size_t index) const;

    int width_;
    int height_;
    float originX_ = 0, originY_ = 0, scale_ = 1;
    bool yUp_ = false;
    std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace art
