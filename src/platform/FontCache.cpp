/*
 * Opens the font once per pixel size on demand and owns the handles. A pointer from Get can be
 * closed by a later Get for a new size, so callers should not keep it.
 */
#include "platform/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace platform {

FontCache::FontCache(std::string path) : path_(std::move(path)) {}

FontCache::~FontCache() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

// For 100 px the step is 6, and the nearest multiple is 102.
int FontCache::Quantize(int px) {
    px = std::clamp(px, 1, 512);
    if (px <= 20) return px;
    const int step = std::max(2, static_cast<int>(std::lround(px * 0.06)));
    return (px + step / 2) / step * step;
}

TTF_Font* FontCache::Get(int px) {
    if (!Available()) return nullptr;
    px = std::clamp(px, 1, 512);
    if (auto it = fonts_.find(px); it != fonts_.end()) {
        // Removed before the push, so each size stays listed once.
        recent_.remove(px);
        recent_.push_front(px);
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), px);
    if (!font) {
        // A font that cannot be opened at all will not open at another size either.
        broken_ = fonts_.empty();
        error_ = std::string("cannot open font ") + path_ + ": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[px] = font;
    recent_.push_front(px);
    // The new size sits at the front, so it is not the one closed.
    while (recent_.size() > kMaxOpen) {
        const int old = recent_.back();
        recent_.pop_back();
        TTF_CloseFont(fonts_[old]);
        fonts_.erase(old);
    }
    return font;
}

}  // namespace platform
