/*
 * Turns shapes and paints into pixels by sampling each shape's distance at pixel centres and
 * blending the paint by the resulting coverage. Fill, FillSoft and FillOutlined all end in Cover,
 * which maps units to pixels through the current view and passes each touched pixel to Blend.
 * SetView affects only later painting, so it must come before the fills that rely on it. Pixels
 * stay premultiplied until PixelAt or ToArgb divides the alpha out again.
 */
#include "art/Raster.h"

#include <algorithm>
#include <cmath>

namespace art {

Paint Paint::Linear(Pt p0, Rgba a, Pt p1, Rgba b) {
    Paint p(a);
    p.kind = Kind::Linear;
    p.b = b;
    p.p0 = p0;
    p.p1 = p1;
    return p;
}

Paint Paint::Radial(Pt centre, float radius, Rgba inner, Rgba outer) {
    Paint p(inner);
    p.kind = Kind::Radial;
    p.b = outer;
    p.p0 = centre;
    // At divides by the radius, so it is kept above zero.
    p.radius = std::max(radius, 1e-4f);
    return p;
}

Rgba Paint::At(float x, float y) const {
    switch (kind) {
        case Kind::Solid:
            return a;
        case Kind::Linear: {
            const float dx = p1.x - p0.x, dy = p1.y - p0.y;
            const float len2 = dx * dx + dy * dy;
            // Projects the point onto the line from p0 to p1: with p0 (0, 0) and p1 (0, 10), y = 5
            // gives t = 0.5. Points beyond either end keep the end colour, and coinciding ends
            // give plain a instead of a division by zero.
            const float t = len2 > 0 ? std::clamp(((x - p0.x) * dx + (y - p0.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
            return Rgba::Mix(a, b, t);
        }
        case Kind::Radial: {
            const float t = std::clamp(std::hypot(x - p0.x, y - p0.y) / radius, 0.0f, 1.0f);
            return Rgba::Mix(a, b, t);
        }
    }
    return a;
}

// The buffer size uses the clamped members, which works because width_ and height_ are declared
// before px_. All zeros means a fully transparent canvas.
Raster::Raster(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), px_(static_cast<std::size_t>(width_) * height_ * 4, 0.0f) {}

void Raster::SetView(float originX, float originY, float pixelsPerUnit, bool yUp) {
    originX_ = originX;
    originY_ = originY;
    // The fills divide by the scale, so zero or a negative value becomes 1.
    scale_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    yUp_ = yUp;
}

void Raster::Fill(const Shape& shape, const Paint& paint) { Cover(shape, paint, 0.5f); }

void Raster::FillSoft(const Shape& shape, const Paint& paint, float featherPixels) {
    // The lower limit keeps the edge at least as soft as Fill's and the divisor in Cover above
    // zero.
    Cover(shape, paint, std::max(featherPixels, 0.5f));
}

void Raster::Cover(const Shape& shape, const Paint& paint, float feather) {
    if (!shape.Valid()) return;
    const Box& b = shape.Bounds();
    // Unit bounds to pixel bounds, grown by the feather.
    float xa = originX_ + b.x0 * scale_, xb = originX_ + b.x1 * scale_;
    // With y up, the shape's upper bound lands on the smaller row, so the bounds swap to keep ya
    // above yb on the canvas.
    float ya = yUp_ ? originY_ - b.y1 * scale_ : originY_ + b.y0 * scale_;
    float yb = yUp_ ? originY_ - b.y0 * scale_ : originY_ + b.y1 * scale_;
    // Clipping to the canvas is what allows Blend to index without checks; a shape wholly outside
    // gives an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor(xa - feather - 1)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(xb + feather + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(ya - feather - 1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(yb + feather + 1)));
    const bool solid = paint.kind == Paint::Kind::Solid;
    for (int y = y0; y <= y1; ++y) {
        const float uy = yUp_ ? (originY_ - (static_cast<float>(y) + 0.5f)) / scale_ : (static_cast<float>(y) + 0.5f - originY_) / scale_;
        for (int x = x0; x <= x1; ++x) {
            const float ux = (static_cast<float>(x) + 0.5f - originX_) / scale_;
            // Distance is in units; scaling it to pixels makes it comparable with the feather,
            // which is in pixels.
            const float d = shape.Distance(ux, uy) * scale_;
            if (d >= feather) continue;
            // Coverage falls linearly from 1 at -feather to 0 at +feather. With feather 0.5, d = 0
            // gives 0.5 and d = 0.25 gives 0.25.
            const float coverage = std::clamp((feather - d) / (2.0f * feather), 0.0f, 1.0f);
            Blend(x, y, solid ? paint.a : paint.At(ux, uy), coverage);
        }
    }
}

void Raster::FillOutlined(const Shape& shape, const Paint& paint, float outline, Rgba outlineColor) {
    // The grown shape is filled whole, not as a ring, so a translucent paint lets the outline
    // colour show through.
    if (outline > 0) Fill(shape.Offset(outline), outlineColor);
    Fill(shape, paint);
}

void Raster::Recolor(Rgba color) {
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        // The old colour is dropped and the alphas multiply: 0.5 recoloured with alpha 0.5 becomes
        // 0.25, and clear pixels stay clear.
        const float a = px_[i + 3] * color.a;
        px_[i] = color.r * a;
        px_[i + 1] = color.g * a;
        px_[i + 2] = color.b * a;
        px_[i + 3] = a;
    }
}

void Raster::FillAll(const std::function<Rgba(float x, float y)>& paint) {
    for (int y = 0; y < height_; ++y) {
        const float uy = yUp_ ? (originY_ - (static_cast<float>(y) + 0.5f)) / scale_ : (static_cast<float>(y) + 0.5f - originY_) / scale_;
        for (int x = 0; x < width_; ++x) {
            const float ux = (static_cast<float>(x) + 0.5f - originX_) / scale_;
            Blend(x, y, paint(ux, uy), 1.0f);
        }
    }
}

// Composites c over the stored pixel. The caller must keep x and y inside the canvas.
void Raster::Blend(int x, int y, Rgba c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float k = 1.0f - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

Rgba Raster::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // Clear pixels, like those off the canvas, return alpha 0, which BleedColor uses to skip them.
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::uint32_t Raster::BleedColor(std::size_t index) const {
    // A clear pixel takes its neighbours' colour (alpha stays 0) so filtered scaling shows no dark fringe.
    const int x = static_cast<int>(index % static_cast<std::size_t>(width_));
    const int y = static_cast<int>(index / static_cast<std::size_t>(width_));
    float r = 0, g = 0, b = 0, w = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const Rgba c = PixelAt(x + dx, y + dy);
            if (c.a <= 0) continue;
            // Weighting by alpha keeps a barely covered neighbour from counting as much as a solid
            // one.
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            w += c.a;
        }
    // No painted neighbour means plain 0, so the bleed reaches just one pixel beyond the painted
    // area.
    if (w <= 0) return 0;
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (byte(r / w) << 16) | (byte(g / w) << 8) | byte(b / w);
}

std::vector<std::uint32_t> Raster::ToArgb() const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width_) * height_);
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float* p = &px_[i * 4];
        const float a = p[3];
        if (a <= 0) {
            out[i] = BleedColor(i);
            continue;
        }
        // Divides out the alpha before packing: premultiplied red 0.25 at alpha 0.5 is written as
        // 0x80800000.
        out[i] = (byte(a) << 24) | (byte(p[0] / a) << 16) | (byte(p[1] / a) << 8) | byte(p[2] / a);
    }
    return out;
}

}  // namespace art
