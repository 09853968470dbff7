/*
 * Paints one frame of the scene through SDL. Draw works out the letterbox for the current output
 * size, collects the draw items, lays down the base colours, then sets the clip and paints item by
 * item, and tints the result last. The drawing methods all read view_ to get from canvas units (y
 * up) to pixels (y down), so it must be set before any of them runs. Render wraps Draw with the
 * optional copy of the frame and the final present.
 */
#include "platform/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/PostProcessVolume.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "platform/FontCache.h"
#include "platform/SpriteCache.h"
#include "platform/TextCache.h"

namespace platform {

namespace {

constexpr SDL_Color kBars{10, 12, 16, 255};
constexpr SDL_Color kCanvasBase{27, 31, 42, 255};
constexpr float kPi = 3.14159265f;

// Out-of-range values are clamped before scaling, so an overbright 1.3 gives 255 instead of
// wrapping; 0.5 gives 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Turns pixel points about a pivot; `degrees` counter-clockwise as the canvas sees it (y up).
struct Turn {
    float cx = 0, cy = 0, c = 1, s = 0;
    Turn(float pivotX, float pivotY, float degrees) : cx(pivotX), cy(pivotY) {
        const float rad = degrees * kPi / 180.0f;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    // The signs are those of a rotation with y pointing down. At 90 degrees c is 0 and s is 1, so
    // a point 10 pixels right of the pivot lands 10 pixels above it.
    SDL_FPoint Apply(float x, float y) const {
        const float dx = x - cx, dy = y - cy;
        return {cx + dx * c + dy * s, cy - dx * s + dy * c};
    }
};

// One piece of a picture: copied straight, or turned about the item's pivot and mirrored.
void Blit(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect* src, SDL_FRect dst, float angle, SDL_FPoint pivot, SDL_RendererFlip flip) {
    if (dst.w <= 0 || dst.h <= 0) return;
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(r, tex, src, &dst);
        return;
    }
    // SDL wants the centre relative to the target's own corner. Pieces of one picture get the same
    // pivot in pixels and so turn together as one.
    const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
    // SDL turns clockwise for positive angles and the canvas counter-clockwise, hence the minus.
    SDL_RenderCopyExF(r, tex, src, &dst, -angle, &centre, flip);
}

// The boundary points of a clockwise fill from the top of a rectangle, centre first: a fan.
template <typename Emit>
void RadialFan(float x, float y, float w, float h, float fill, Emit emit) {
    const float cx = x + w / 2, cy = y + h / 2, hw = w / 2, hh = h / 2;
    // Angles run clockwise from the top. The first corner lies at atan2(half width, half height),
    // which is a quarter of pi for a square.
    const float end = fill * 2 * kPi, corner = std::atan2(hw, hh);
    std::vector<float> angles{0};
    // Corners the sweep has passed need their own points, or a triangle would cut straight across
    // them. A square filled to 0.5 ends at pi and gets the angles 0, pi/4, 3pi/4 and pi: three
    // triangles.
    for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    auto edge = [&](float a) {
        const float dx = std::sin(a), dy = -std::cos(a);
        // The ray stops at whichever side it meets first. A direction almost parallel to a side
        // gets a huge distance for it, so there is no division by zero and the other side wins.
        const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
        emit(cx + dx * t, cy + dy * t);
    };
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        emit(cx, cy);
        edge(angles[i]);
        edge(angles[i + 1]);
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontPath) : renderer_(renderer) {
    if (fontPath.empty()) {
        font_ = FontLocator::Find();
        if (font_.path.empty() || !font_.hangul) std::cerr << "brasshold: " << font_.note << "\n";
    } else {
        // A given path is used as it stands, without the search or the warning above.
        font_.path = std::move(fontPath);
        font_.hangul = true;
        font_.note = "font " + font_.path;
    }
    // The text cache is built on the font cache, so fonts_ has to exist first; the member order
    // also destroys it after texts_.
    fonts_ = std::make_unique<FontCache>(font_.path);
    texts_ = std::make_unique<TextCache>(renderer_, *fonts_);
    sprites_ = std::make_unique<SpriteCache>(renderer_);
}

// Defined here because the header only forward-declares the caches, and unique_ptr needs their
// full types to delete them.
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render(engine::Engine& engine) {
    Draw(engine);
    // The copy is taken before Present, since SDL does not promise the back buffer's contents
    // afterwards. The request is cleared first, so a failed read is not tried again on the next
    // frame.
    if (captureNext_) {
        captureNext_ = false;
        std::string error;
        if (!ReadPixels(captured_, error)) std::cerr << "brasshold: cannot read the frame back: " << error << "\n";
    }
    Present();
}

void SdlRenderer::Present() { SDL_RenderPresent(renderer_); }

void SdlRenderer::Draw(engine::Engine& engine) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Rebuilt for each frame, so a resized output is followed without any notice.
    view_ = Letterbox(w, h);
    SceneDrawList::Collect(engine, items_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Every pixel is painted once before the scene: bars where the canvas does not reach, the
    // canvas's base colour unless a backdrop covers it all anyway.
    const bool bars = view_.OffsetX() >= 0.5f || view_.OffsetY() >= 0.5f;
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
        SDL_RenderClear(renderer_);
    }
    if (!CoveredByBackdrop()) {
        const SDL_FRect area{view_.OffsetX(), view_.OffsetY(), view_.ViewWidth(), view_.ViewHeight()};
        SDL_SetRenderDrawColor(renderer_, kCanvasBase.r, kCanvasBase.g, kCanvasBase.b, kCanvasBase.a);
        // Clearing would wipe the bars just painted, so with bars only the canvas area is filled.
        if (bars) SDL_RenderFillRectF(renderer_, &area);
        else SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    clip_ = engine::Rect{{-1, -1}, {-1, -1}};  // forces the first SetClip
    stats_ = {};
    for (const DrawItem& item : items_) {
        SetClip(item.clip);
        if (item.image) DrawImage(item);
        else if (item.text) DrawText(item);
        else if (item.particles) DrawParticles(item);
    }
    // The filter has to reach the whole canvas, not just the last item's clip.
    SDL_RenderSetClipRect(renderer_, nullptr);
    ApplyColorFilter();
    stats_.spritesPainted = sprites_->PaintedThisFrame();
    stats_.textsRendered = texts_->RendersThisFrame();
    sprites_->EndFrame();
    texts_->EndFrame();
}

// Errs on the side of no: a wrong no costs one extra fill, while a wrong yes would leave stale
// pixels showing. Rotation, a see-through tint, a partial fill or another kind of look each rule
// the first item out.
bool SdlRenderer::CoveredByBackdrop() {
    if (items_.empty() || !items_.front().image) return false;
    const DrawItem& first = items_.front();
    const engine::Image& image = *first.image;
    if (first.rotation != 0 || image.GetColor().a < 1 || image.FillAmount() < 1) return false;
    const LookKind kind = sprites_->Look(image.GetSprite()).kind;
    if (kind != LookKind::Background && kind != LookKind::Plain) return false;
    const engine::Rect canvas{{0, 0}, {Letterbox::kCanvasWidth, Letterbox::kCanvasHeight}};
    // The overlap equals the canvas only when the rectangle contains all of it; one reaching from
    // -10 to 730 across still passes.
    return first.rect.Intersect(canvas) == canvas && first.clip.Intersect(canvas) == canvas;
}

// Neighbouring items often share a clip, so SDL is called only on a change. clip_ must therefore
// match what SDL has in force whenever an item starts.
void SdlRenderer::SetClip(const engine::Rect& clip) {
    if (clip == clip_) return;
    clip_ = clip;
    const engine::Rect canvas{{0, 0}, {Letterbox::kCanvasWidth, Letterbox::kCanvasHeight}};
    const engine::Rect c = clip.Intersect(canvas);
    // Canvas y grows upwards, so the top left pixel comes from the smallest x and the largest y.
    const engine::Vec2 tl = view_.CanvasToPixel({c.min.x, c.max.y});
    const engine::Vec2 br = view_.CanvasToPixel({c.max.x, c.min.y});
    SDL_Rect r{static_cast<int>(std::floor(tl.x)), static_cast<int>(std::floor(tl.y)), 0, 0};
    // Edges are rounded outwards to keep partly covered pixels: 10.4 to 20.2 becomes 10 to 21, a
    // width of 11. A clip wholly off the canvas would come out negative and is held at 0.
    r.w = std::max(0, static_cast<int>(std::ceil(br.x)) - r.x);
    r.h = std::max(0, static_cast<int>(std::ceil(br.y)) - r.y);
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::DrawImage(const DrawItem& item) {
    const engine::Image& image = *item.image;
    const engine::Color color = image.GetColor();
    // Fainter than 2 % a picture moves no pixel by more than 5 of 255: not drawn. The tanks' resting
    // range circles (1 %, each as wide as its range) cost most of a crowded frame otherwise.
    if (color.a < 0.02f || image.FillAmount() <= 0) return;
    const float s = view_.Scale();
    const engine::Vec2 tl = view_.CanvasToPixel({item.rect.min.x, item.rect.max.y});
    const float w = item.rect.Width() * s, h = item.rect.Height() * s;
    if (w < 0.5f || h < 0.5f) return;
    const SpriteLook& look = sprites_->Look(image.GetSprite());
    if (look.kind == LookKind::Plain) {
        DrawSolid(item, tl.x, tl.y, w, h);
        return;
    }
    // The picture is asked for at its rounded size on screen, which lets DrawSprite copy it
    // without scaling when the sizes agree.
    const SpriteTexture* tex = sprites_->Get(image.GetSprite(), static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    if (!tex) return;
    DrawSprite(*tex, item, tl.x, tl.y, w, h);
}

// Paints a look that needs no texture. Upright rectangles go through SDL's plain fill; turned ones
// and radial fills are built from triangles.
void SdlRenderer::DrawSolid(const DrawItem& item, float x, float y, float w, float h) {
    const engine::Image& image = *item.image;
    const engine::Color c = image.GetColor();
    const SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    const float f = image.FillAmount();
    switch (image.GetFillMethod()) {
        case engine::Image::FillMethod::Horizontal: w *= f; break;
        // Vertical fills grow from the bottom edge: at 0.25 a box 100 high moves down by 75 and
        // keeps 25. Horizontal ones keep the left edge.
        case engine::Image::FillMethod::Vertical: y += h * (1 - f); h *= f; break;
        default: break;
    }
    const engine::Vec2 pv = view_.CanvasToPixel(item.pivot);
    ++stats_.items;
    if (item.rotation == 0 && image.GetFillMethod() != engine::Image::FillMethod::Radial) {
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        const SDL_FRect r{x, y, w, h};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    const Turn turn(pv.x, pv.y, item.rotation);
    std::vector<SDL_Vertex> v;
    auto add = [&](float px, float py) { v.push_back({turn.Apply(px, py), col, {0, 0}}); };
    if (image.GetFillMethod() == engine::Image::FillMethod::Radial && f < 1) {
        RadialFan(x, y, w, h, f, add);
    } else {
        // Two triangles, corner by corner, because the geometry call without an index list takes
        // the points in threes.
        for (auto [px, py] : {std::pair{x, y}, {x + w, y}, {x + w, y + h}, {x, y}, {x + w, y + h}, {x, y + h}}) add(px, py);
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// Paints a textured picture in one of three ways: a fan of triangles for a partial radial fill, a
// single copy when there are no borders to protect or the size already fits, and otherwise nine
// pieces whose borders keep their width.
void SdlRenderer::DrawSprite(const SpriteTexture& tex, const DrawItem& item, float x, float y, float w, float h) {
    const engine::Image& image = *item.image;
    const engine::Color c = image.GetColor();
    const float f = image.FillAmount();
    const auto method = image.GetFillMethod();
    SDL_Texture* t = tex.texture;
    const engine::Vec2 pv = view_.CanvasToPixel(item.pivot);
    const SDL_FPoint pivot{pv.x, pv.y};
    const SDL_RendererFlip flip =
        static_cast<SDL_RendererFlip>((item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0));
    ++stats_.items;

    if (method == engine::Image::FillMethod::Radial && f < 1) {
        const SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        // Here the tint travels in the vertices, so the texture's own is set to neutral.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        const Turn turn(pivot.x, pivot.y, item.rotation);
        std::vector<SDL_Vertex> v;
        RadialFan(x, y, w, h, f, [&](float px, float py) {
            // Texture coordinates come from the place in the unturned box. A flip mirrors only
            // them, so the fill still runs clockwise from the top.
            float u = (px - x) / w, vv = (py - y) / h;
            if (item.flipX) u = 1 - u;
            if (item.flipY) vv = 1 - vv;
            v.push_back({turn.Apply(px, py), col, {u, vv}});
        });
        SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), nullptr, 0);
        return;
    }

    // Textures are cached and keep these settings between draws, so each draw sets them anew.
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
    // Opaque pictures are copied, not blended: the large backgrounds cost a fraction that way.
    SDL_SetTextureBlendMode(t, tex.opaque && c.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const bool partial = f < 1 && (method == engine::Image::FillMethod::Horizontal || method == engine::Image::FillMethod::Vertical);
    const bool exact = std::abs(static_cast<float>(tex.width) - w) < 1.0f && std::abs(static_cast<float>(tex.height) - h) < 1.0f;
    // At its own size a picture already has its borders right, so slicing is left for real
    // stretching.
    const bool sliced = (tex.left || tex.top || tex.right || tex.bottom) && !exact;
    // A target of 99.6 by 40.3 for a 100 by 40 picture becomes exactly 100 by 40. A turned picture
    // keeps its fractions, since it is resampled anyway.
    if (exact && item.rotation == 0) {
        // Whole pixels at the picture's own size: a plain copy, no scaling.
        x = std::round(x);
        y = std::round(y);
        w = static_cast<float>(tex.width);
        h = static_cast<float>(tex.height);
    }
    if (!sliced) {
        SDL_Rect src{0, 0, tex.width, tex.height};
        SDL_FRect dst{x, y, w, h};
        if (partial && method == engine::Image::FillMethod::Horizontal) {
            // Source and target are cut by the same share, so the picture is revealed rather than
            // squeezed; at 0.25 a picture 200 wide shows its left 50 pixels. At least one source
            // pixel is kept for very small fills.
            src.w = std::max(1, static_cast<int>(std::lround(tex.width * f)));
            dst.w = w * f;
        } else if (partial) {
            src.h = std::max(1, static_cast<int>(std::lround(tex.height * f)));
            // The bottom part is shown: at 0.25 a picture 80 high starts at row 60 and takes 20
            // rows.
            src.y = tex.height - src.h;
            dst.y = y + h * (1 - f);
            dst.h = h * f;
        }
        Blit(renderer_, t, &src, dst, item.rotation, pivot, flip);
        return;
    }
    // Nine pieces; borders shrink together when the target is smaller than them.
    SDL_Rect savedClip{};
    const bool hadClip = partial;
    // A partial fill is cut by the clip, so the nine pieces keep the layout of the full box and
    // the borders do not move as the fill grows. This changes SDL's clip without touching clip_,
    // so it has to be put back afterwards: SetClip would take the old one to be still in force.
    if (partial) {
        SDL_RenderGetClipRect(renderer_, &savedClip);
        SDL_Rect fillClip{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), static_cast<int>(std::ceil(w)) + 1,
                          static_cast<int>(std::ceil(h)) + 1};
        if (method == engine::Image::FillMethod::Horizontal) fillClip.w = static_cast<int>(std::lround(w * f));
        else {
            // With y 10, height 40 and a fill of 0.25, the top is 40 and the height 10.
            const int top = static_cast<int>(std::lround(y + h * (1 - f)));
            fillClip.h = static_cast<int>(std::ceil(y + h)) - top;
            fillClip.y = top;
        }
        SDL_Rect merged = fillClip;
        if (!SDL_RectEmpty(&savedClip)) SDL_IntersectRect(&savedClip, &fillClip, &merged);
        // Nothing to restore yet, as SDL's clip is changed only below.
        if (SDL_RectEmpty(&merged)) return;
        SDL_RenderSetClipRect(renderer_, &merged);
    }
    // Borders of 20 and 20 in a target 30 wide shrink by 0.75 to 15 each. Without borders the
    // division gives infinity and the minimum stays 1.
    const float sx = std::min(1.0f, w / static_cast<float>(tex.left + tex.right));
    const float sy = std::min(1.0f, h / static_cast<float>(tex.top + tex.bottom));
    const int srcX[4] = {0, tex.left, tex.width - tex.right, tex.width};
    const int srcY[4] = {0, tex.top, tex.height - tex.bottom, tex.height};
    // Four cuts bound three columns. A target 100 wide at 0 with borders of 10 is cut at 0, 10, 90
    // and 100, so only the middle stretches.
    float dstX[4] = {x, x + tex.left * sx, x + w - tex.right * sx, x + w};
    float dstY[4] = {y, y + tex.top * sy, y + h - tex.bottom * sy, y + h};
    if (item.rotation == 0) {
        // Whole-pixel edges: pieces placed at fractions would leave hairline gaps between them.
        for (float& v : dstX) v = std::round(v);
        for (float& v : dstY) v = std::round(v);
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            const SDL_FRect dst{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            // A side without a border leaves an empty row or column.
            if (src.w <= 0 || src.h <= 0) continue;
            Blit(renderer_, t, &src, dst, item.rotation, pivot, SDL_FLIP_NONE);
        }
    if (hadClip) SDL_RenderSetClipRect(renderer_, SDL_RectEmpty(&savedClip) ? nullptr : &savedClip);
}

// Each particle a small diamond of its colour, fading with its age: sparks of hits, merges and
// reinforcements.
void SdlRenderer::DrawParticles(const DrawItem& item) {
    // All particles of one system go into a single geometry call. Their places come from the
    // owner's transform, not from the item's rectangle.
    const engine::ParticleSystem& system = *item.particles;
    const engine::SceneObject& owner = system.Owner();
    const engine::Transform& t = owner.GetTransform();
    auto toPixel = [&](engine::Vec3 local) {
        return view_.CanvasToPixel(engine::UiTree::SpaceToCanvas(owner, t.TransformPoint(local)));
    };
    const engine::Vec2 o = toPixel({0, 0, 0}), x = toPixel({1, 0, 0});
    // Pixels per local unit, measured by mapping a step of 1 along x: if it lands 3 pixels across
    // and 4 down, the scale is 5. Distance is used so that a turned owner gives the same size.
    const float perUnit = std::hypot(x.x - o.x, x.y - o.y);
    std::vector<SDL_Vertex> v;
    v.reserve(system.Particles().size() * 6);
    for (const engine::Particle& p : system.Particles()) {
        // The share of life left: age 1.5 of 2 gives 0.25. A lifetime of 0 counts as over and
        // avoids dividing by it.
        const float life = p.lifetime > 0 ? std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) : 0.0f;
        if (life <= 0) continue;
        const engine::Vec2 c = toPixel(p.position);
        // Half the size, shrinking towards 60 % with age but never under one pixel. A particle 20
        // pixels wide at half its life gets 10 times 0.8, so 8.
        const float r = std::max(1.0f, p.size * perUnit * 0.5f * (0.6f + 0.4f * life));
        const SDL_Color col{Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), Byte(p.color.a * life)};
        const SDL_FPoint n{c.x, c.y - r}, e{c.x + r, c.y}, s{c.x, c.y + r}, w{c.x - r, c.y};
        // The diamond is split down the middle into a right and a left triangle.
        for (const SDL_FPoint& q : {n, e, s, n, s, w}) v.push_back({q, col, {0, 0}});
    }
    ++stats_.items;
    if (!v.empty()) SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// Lays the text out in font pixels at a size from FontCache, then places the lines in screen
// pixels with k as the factor between the two. Whatever comes from the caches, widths and line
// skip alike, must be multiplied by k.
void SdlRenderer::DrawText(const DrawItem& item) {
    const engine::Text& text = *item.text;
    const engine::Color color = text.GetColor();
    if (color.a <= 0.002f) return;
    const std::string display = text.DisplayText();
    if (display.empty()) return;
    const float s = view_.Scale();
    const float desired = static_cast<float>(text.FontSize()) * item.unitScale * s;
    if (desired < 2.0f) return;
    const int px = FontCache::Quantize(static_cast<int>(std::lround(desired)));
    // Font sizes come in steps of a few percent; a text drawn at its step's own size stays sharp and
    // costs a plain copy, and the difference cannot be seen. Only clamped sizes are scaled.
    float k = desired / static_cast<float>(px);
    // A wanted 50 pixels at a step of 48 is a factor of 1.04 and becomes 1.
    if (std::abs(k - 1.0f) < 0.08f) k = 1.0f;
    const engine::Vec2 tl = view_.CanvasToPixel({item.rect.min.x, item.rect.max.y});
    const float w = item.rect.Width() * s, h = item.rect.Height() * s;
    // The box is measured in font pixels here, hence the division. The extra pixel keeps a line
    // that just fits from wrapping when the fraction is dropped.
    const int wrap = w >= 1 ? static_cast<int>(w / k) + 1 : 0;
    const std::vector<TextLine>& lines = texts_->Layout(display, px, wrap);
    const float skip = static_cast<float>(texts_->LineSkip(px)) * k;
    const float blockH = skip * static_cast<float>(lines.size());
    const engine::Alignment a = text.GetAlignment();
    const float hf = engine::HorizontalFactor(a), vf = engine::VerticalFactor(a);
    // A factor of 1 puts the block at the top, 0 at the bottom and 0.5 in the middle. A block
    // taller than its box makes the rest negative and spills out by the same rule.
    float y = tl.y + (h - blockH) * (1.0f - vf);
    const engine::Vec2 pv = view_.CanvasToPixel(item.pivot);
    const SDL_FPoint pivot{pv.x, pv.y};
    ++stats_.items;
    for (const TextLine& line : lines) {
        // Each line is aligned by its own width: a line of 120 in a box of 200 at a factor of 0.5
        // starts 40 in.
        float x = tl.x + (w - static_cast<float>(line.width) * k) * hf;
        for (const TextRun& run : line.runs) {
            // A run's own colour replaces the text's, but its alpha is multiplied, so coloured
            // words fade along with the rest.
            const engine::Color c = run.color ? engine::Color{run.color->r, run.color->g, run.color->b, run.color->a * color.a} : color;
            const TextTexture tex = texts_->Run(run.text, px);
            if (!tex.texture) {
                // No font: a bar where the words would be, so the layout still reads.
                if (!fonts_->Available()) {
                    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * 0.5f));
                    // The width is a guess of half the font size per byte: 10 bytes at 20 pixels
                    // give 100.
                    const SDL_FRect bar{x, y + skip * 0.3f, static_cast<float>(run.text.size()) * px * 0.5f * k, skip * 0.4f};
                    SDL_RenderFillRectF(renderer_, &bar);
                    x += bar.w;
                }
                continue;
            }
            SDL_SetTextureColorMod(tex.texture, Byte(c.r), Byte(c.g), Byte(c.b));
            SDL_SetTextureAlphaMod(tex.texture, Byte(c.a));
            const SDL_FRect dst{x, y, static_cast<float>(tex.width) * k, static_cast<float>(tex.height) * k};
            Blit(renderer_, tex.texture, nullptr, dst, item.rotation, pivot, SDL_FLIP_NONE);
            // The next run starts where this one ends, so runs have to be drawn in order.
            x += dst.w;
        }
        y += skip;
    }
}

void SdlRenderer::ApplyColorFilter() {
    const engine::Camera* cam = engine::Camera::Main();
    const auto* volume = cam ? cam->Owner().GetComponent<engine::PostProcessVolume>() : nullptr;
    if (!volume || !volume->colorGrading) return;
    const engine::Color f = volume->colorGrading->colorFilter;
    // A filter of white or brighter would change nothing, so the full-canvas fill is saved.
    if (f.r >= 1 && f.g >= 1 && f.b >= 1) return;
    // Multiplies the picture by the filter, as the camera's colour grading does.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
    // A filter of 0.5 becomes 128 and takes a channel of 200 down to about 100. Only the canvas
    // area is filled, so the bars keep their colour.
    SDL_SetRenderDrawColor(renderer_, Byte(f.r), Byte(f.g), Byte(f.b), 255);
    const SDL_FRect area{view_.OffsetX(), view_.OffsetY(), view_.ViewWidth(), view_.ViewHeight()};
    SDL_RenderFillRectF(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::ReadPixels(Frame& out, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    out.width = w;
    out.height = h;
    out.argb.assign(static_cast<std::size_t>(w) * h, 0);
    // Rows are packed without padding, four bytes a pixel, which is what Frame::At counts on.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), w * 4) != 0) {
        error = SDL_GetError();
        // Emptied so that a failed read does not pass for a capture.
        out.argb.clear();
        return false;
    }
    // Output surfaces without alpha read back as transparent; a screenshot is opaque.
    for (std::uint32_t& p : out.argb) p |= 0xFF000000u;
    return true;
}

}  // namespace platform
