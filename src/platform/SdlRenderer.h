#pragma once
// The engine's renderer on an SDL renderer (a window's, or a software renderer on a surface for
// tests and benchmarks): letter-boxes the 720 x 1280 canvas into the output, draws the scene's
// images (procedural sprite looks, tint, fill) and texts (SDL_ttf, cached) back to front with
// scroll-view clips, applies the main camera's colour filter, and can keep a copy of a frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "platform/FontLocator.h"
#include "platform/Letterbox.h"
#include "platform/SceneDrawList.h"

struct SDL_Renderer;

namespace platform {

class FontCache;
class TextCache;
class SpriteCache;
struct SpriteTexture;

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // opaque 0xFFRRGGBB, rows top to bottom
    std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

class SdlRenderer final : public engine::Renderer {
public:
    struct Stats {
        std::size_t items = 0;           // images and texts drawn
        std::size_t spritesPainted = 0;  // sprite pictures painted this frame (cache misses)
        std::size_t textsRendered = 0;   // text runs rendered this frame
    };

    // `renderer` stays owned by the caller. The font is found through fontconfig unless given.
    explicit SdlRenderer(SDL_Renderer* renderer, std::string fontPath = {});
    ~SdlRenderer() override;

    // Draws the frame and shows it (keeping a copy first when one was asked for).
    void Render(engine::Engine& engine) override;
    void Draw(engine::Engine& engine);
    void Present();

    // The next Render keeps a copy of what it drew.
    void CaptureNextFrame() { captureNext_ = true; }
    bool HasCapture() const { return !captured_.argb.empty(); }
    const Frame& Captured() const { return captured_; }
    // What is drawn now (before Present).
    bool ReadPixels(Frame& out, std::string& error);

    const Letterbox& View() const { return view_; }
    const FontChoice& Font() const { return font_; }
    const Stats& LastStats() const { return stats_; }

private:
    void DrawImage(const DrawItem& item);
    void DrawText(const DrawItem& item);
    void DrawParticles(const DrawItem& item);
    void DrawSprite(const SpriteTexture& tex, const DrawItem& item, float x, float y, float w, float h);
    void DrawSolid(const DrawItem& item, float x, float y, float w, float h);
    void SetClip(const engine::Rect& clip);
    // The first thing drawn is an opaque backdrop over the whole canvas.
    bool CoveredByBackdrop();
    void ApplyColorFilter();

    SDL_Renderer* renderer_;
    FontChoice font_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SpriteCache> sprites_;
    Letterbox view_;
    std::vector<DrawItem> items_;
    engine::Rect clip_;  // in force, canvas units
    bool captureNext_ = false;
    Frame captured_;
    Stats stats_;
};

}  // namespace platform
