#pragma once
// Sprite pictures for the renderer: the look of each sprite name (found once), and its texture
// painted at the size it is shown, dropped some seconds after its last use. While an element keeps
// changing size (a tween) a picture of a near size stands in, so it is not repainted every frame.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AtlasSprite.h"
#include "art/ProceduralArt.h"
#include "art/SpriteLook.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // nine-slice borders, all 0 when not sliced
    art::ProceduralArt::Fit fit = art::ProceduralArt::Fit::Exact;
    bool opaque = false;
};

class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    const art::SpriteLook& Look(const engine::AtlasSprite& sprite);
    // The texture to draw a sprite at w x h pixels (its own size may differ a little while the sprite
    // is resized); nullptr only when the texture cannot be made.
    const SpriteTexture* Get(const engine::AtlasSprite& sprite, int w, int h);

    void EndFrame();
    std::size_t TextureCount() const { return textures_.size(); }
    std::size_t PaintedThisFrame() const { return paintedThisFrame_; }

    static constexpr std::uint64_t kKeepFrames = 300;
    // A look painted this recently takes a stand-in of up to this size ratio instead of a repaint.
    static constexpr std::uint64_t kSettleFrames = 6;
    static constexpr float kStandInRatio = 1.25f;

private:
    struct Entry {
        SpriteTexture tex;
        std::uint64_t used = 0;
        std::string look;  // key of its look
    };
    struct LookEntry {
        art::SpriteLook look;
        std::uint64_t lastPaint = 0;
        bool painted = false;
        std::vector<std::pair<int, int>> sizes;  // painted sizes still cached
    };
    LookEntry& LookFor(const engine::AtlasSprite& sprite, std::string& key);

    SDL_Renderer* renderer_;
    bool linear_;
    std::uint64_t frame_ = 0;
    std::size_t paintedThisFrame_ = 0;
    std::unordered_map<std::string, LookEntry> looks_;
    std::unordered_map<std::string, Entry> textures_;
};

}  // namespace platform
