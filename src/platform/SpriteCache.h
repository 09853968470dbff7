#pragma once
// Sprite pictures for the renderer: the look of each sprite name (found once), and its painted
// texture per paint size, dropped some seconds after its last use.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/AtlasSprite.h"
#include "platform/ProceduralArt.h"
#include "platform/SpriteLook.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // nine-slice borders, all 0 when not sliced
    ProceduralArt::Fit fit = ProceduralArt::Fit::Exact;
};

class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    const SpriteLook& Look(const engine::AtlasSprite& sprite);
    // The texture to draw a sprite at w x h pixels; nullptr only when the texture cannot be made.
    const SpriteTexture* Get(const engine::AtlasSprite& sprite, int w, int h);

    void EndFrame();
    std::size_t TextureCount() const { return textures_.size(); }
    std::size_t PaintedThisFrame() const { return paintedThisFrame_; }

    static constexpr std::uint64_t kKeepFrames = 300;

private:
    struct Entry {
        SpriteTexture tex;
        std::uint64_t used = 0;
    };

    SDL_Renderer* renderer_;
    bool linear_;
    std::uint64_t frame_ = 0;
    std::size_t paintedThisFrame_ = 0;
    std::unordered_map<std::string, SpriteLook> looks_;
    std::unordered_map<std::string, Entry> textures_;
};

}  // namespace platform
