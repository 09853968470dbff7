#pragma once
// Rendered texts for the renderer: line layouts and one white texture per run of a line, kept while
// they are shown and dropped a few seconds after their last use, so an unchanged text costs a
// lookup per frame and a changing one only its new runs.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class FontCache;

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontCache& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Lines of a text at a (quantized) pixel size, wrapped at `wrapWidth` pixels (0: no wrap).
    const std::vector<TextLine>& Layout(const std::string& text, int pixelSize, int wrapWidth);
    // The white picture of one run; an empty texture for blank text or a missing font.
    TextTexture Run(const std::string& text, int pixelSize);
    int LineSkip(int pixelSize);
    int Ascent(int pixelSize);

    // Call once a frame: forgets what has not been used for a while.
    void EndFrame();
    std::size_t TextureCount() const { return runs_.size(); }
    std::size_t RendersThisFrame() const { return rendersThisFrame_; }

    static constexpr std::uint64_t kKeepFrames = 180;

private:
    struct RunEntry {
        TextTexture tex;
        std::uint64_t used = 0;
    };
    struct LayoutEntry {
        std::vector<TextLine> lines;
        std::uint64_t used = 0;
    };

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::uint64_t frame_ = 0;
    std::size_t rendersThisFrame_ = 0;
    std::unordered_map<std::string, RunEntry> runs_;
    std::unordered_map<std::string, LayoutEntry> layouts_;
    std::unordered_map<std::string, int> widths_;  // measured words, cleared with the layouts
};

}  // namespace platform
