#include "platform/SpriteCache.h"

#include <SDL.h>

#include "platform/SpriteLookTable.h"

namespace platform {

namespace {
std::string LookKey(const engine::AtlasSprite& s) { return s.atlas + '\x1f' + s.name; }
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // Filtered scaling is cheap on a graphics card; the software renderer blends faster unfiltered.
    linear_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
}

SpriteCache::~SpriteCache() {
    for (auto& [key, e] : textures_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
}

const SpriteLook& SpriteCache::Look(const engine::AtlasSprite& sprite) {
    const std::string key = LookKey(sprite);
    auto it = looks_.find(key);
    if (it == looks_.end()) it = looks_.emplace(key, SpriteLookTable::Find(sprite.atlas, sprite.name)).first;
    return it->second;
}

const SpriteTexture* SpriteCache::Get(const engine::AtlasSprite& sprite, int w, int h) {
    const SpriteLook& look = Look(sprite);
    const ProceduralArt::Plan plan = ProceduralArt::PlanFor(look, w, h);
    std::string key = LookKey(sprite);
    key += '\x1f';
    key += std::to_string(plan.width);
    key += 'x';
    key += std::to_string(plan.height);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.used = frame_;
        return it->second.tex.texture ? &it->second.tex : nullptr;
    }
    Entry& e = textures_[key];
    e.used = frame_;
    const ArtImage art = ProceduralArt::Paint(look, plan);
    ++paintedThisFrame_;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, art.width, art.height);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, art.argb.data(), art.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    e.tex = {tex, art.width, art.height, art.left, art.top, art.right, art.bottom, plan.fit};
    return &e.tex;
}

void SpriteCache::EndFrame() {
    ++frame_;
    paintedThisFrame_ = 0;
    if (frame_ % 60 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.used > kKeepFrames) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
