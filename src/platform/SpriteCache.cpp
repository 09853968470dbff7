#include "platform/SpriteCache.h"

#include <SDL.h>

#include <algorithm>

#include "art/SpriteLookTable.h"

namespace platform {

namespace {
// The separator keeps pairs apart that would join to the same text, such as "ab" + "c" and "a" +
// "bc".
std::string LookKey(const engine::AtlasSprite& s) { return s.atlas + '\x1f' + s.name; }
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // Filtered scaling is cheap on a graphics card; the software renderer blends faster unfiltered.
    linear_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
}

// The renderer must outlive the cache, because SDL frees a renderer's textures together with it.
SpriteCache::~SpriteCache() {
    for (auto& [key, e] : textures_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
}

// Also hands back the key, from which Get builds its texture keys. Looks are not erased, and map
// references survive rehashing, so the returned entry stays valid while the cache lives.
SpriteCache::LookEntry& SpriteCache::LookFor(const engine::AtlasSprite& sprite, std::string& key) {
    key = LookKey(sprite);
    auto it = looks_.find(key);
    if (it == looks_.end()) it = looks_.emplace(key, LookEntry{art::SpriteLookTable::Find(sprite.atlas, sprite.name)}).first;
    return it->second;
}

const art::SpriteLook& SpriteCache::Look(const engine::AtlasSprite& sprite) {
    std::string key;
    return LookFor(sprite, key).look;
}

const SpriteTexture* SpriteCache::Get(const engine::AtlasSprite& sprite, int w, int h) {
    std::string lookKey;
    LookEntry& entry = LookFor(sprite, lookKey);
    const art::ProceduralArt::Plan plan = art::ProceduralArt::PlanFor(entry.look, w, h);
    auto keyOf = [&](int pw, int ph) { return lookKey + '\x1f' + std::to_string(pw) + 'x' + std::to_string(ph); };
    const std::string key = keyOf(plan.width, plan.height);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.used = frame_;
        return it->second.tex.texture ? &it->second.tex : nullptr;
    }
    if (entry.painted && frame_ - entry.lastPaint < kSettleFrames && !entry.sizes.empty()) {
        // Still changing size: the nearest picture stands in if it is near enough.
        float best = kStandInRatio;
        const std::pair<int, int>* pick = nullptr;
        for (const auto& s : entry.sizes) {
            const float rw = static_cast<float>(std::max(s.first, plan.width)) / static_cast<float>(std::max(1, std::min(s.first, plan.width)));
            const float rh = static_cast<float>(std::max(s.second, plan.height)) / static_cast<float>(std::max(1, std::min(s.second, plan.height)));
            const float r = std::max(rw, rh);
            // The worse of the two axis ratios decides. For a plan of 100 x 50, a cached 80 x 50
            // gives 100 / 80 = 1.25 and is just accepted, while 75 x 50 gives 1.33 and is not.
            if (r <= best) {
                best = r;
                pick = &s;
            }
        }
        if (pick)
            if (auto it = textures_.find(keyOf(pick->first, pick->second)); it != textures_.end() && it->second.tex.texture) {
                it->second.used = frame_;
                return &it->second.tex;
            }
    }
    // The entry is made before the texture, so a failed creation is remembered: the next call for
    // this size finds it and returns null without painting again.
    Entry& e = textures_[key];
    e.used = frame_;
    e.look = lookKey;
    entry.painted = true;
    entry.lastPaint = frame_;
    entry.sizes.emplace_back(plan.width, plan.height);
    const art::ArtImage art = art::ProceduralArt::Paint(entry.look, plan);
    ++paintedThisFrame_;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, art.width, art.height);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, art.argb.data(), art.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    e.tex = {tex, art.width, art.height, art.left, art.top, art.right, art.bottom, plan.fit, art.opaque};
    return &e.tex;
}

void SpriteCache::EndFrame() {
    ++frame_;
    paintedThisFrame_ = 0;
    // Expired textures are looked for on every 60th frame. One last used in frame 0 is exactly 300
    // frames old at the sweep of frame 300 and survives it, then goes at frame 360. Pointers
    // returned by Get may dangle after this.
    if (frame_ % 60 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.used > kKeepFrames) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            if (auto look = looks_.find(it->second.look); look != looks_.end())
                std::erase(look->second.sizes, std::pair<int, int>{it->second.tex.width, it->second.tex.height});
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
