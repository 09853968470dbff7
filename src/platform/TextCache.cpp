/*
 * Caches text layouts and rendered runs so that unchanged text costs lookups instead of SDL_ttf
 * calls. Layout parses and wraps a text into lines of runs, and Run turns the text of one run into
 * a texture. Both take their font from FontCache by pixel size and stamp their entries with the
 * current frame. EndFrame advances that frame and sweeps out old entries, so references from
 * Layout and textures from Run should not be kept across it.
 */
#include "platform/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/FontCache.h"

namespace platform {

namespace {
// The text comes last, so colons inside it cannot be confused with the separators after the two
// numbers.
std::string Key(int px, int wrap, const std::string& text) {
    std::string k = std::to_string(px);
    k += ':';
    k += std::to_string(wrap);
    k += ':';
    k += text;
    return k;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() {
    for (auto& [key, e] : runs_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
}

const std::vector<TextLine>& TextCache::Layout(const std::string& text, int px, int wrapWidth) {
    const std::string key = Key(px, wrapWidth, text);
    if (auto it = layouts_.find(key); it != layouts_.end()) {
        it->second.used = frame_;
        return it->second.lines;
    }
    TTF_Font* font = fonts_.Get(px);
    auto measure = [&](std::string_view s) -> int {
        if (s.empty()) return 0;
        // SDL_ttf needs a terminated string, which a string_view does not promise, hence the copy.
        const std::string word(s);
        const std::string wkey = std::to_string(px) + ':' + word;
        if (auto w = widths_.find(wkey); w != widths_.end()) return w->second;
        int w = 0, h = 0;
        if (font) TTF_SizeUTF8(font, word.c_str(), &w, &h);
        else w = static_cast<int>(word.size()) * px / 2;
        widths_[wkey] = w;
        return w;
    };
    LayoutEntry& e = layouts_[key];
    e.lines = TextLayout::Lines(TextLayout::Parse(text), wrapWidth, measure);
    e.used = frame_;
    return e.lines;
}

TextTexture TextCache::Run(const std::string& text, int px) {
    if (text.empty()) return {};
    // Colour is not part of the key: one white texture serves the same text in different colours.
    const std::string key = Key(px, 0, text);
    if (auto it = runs_.find(key); it != runs_.end()) {
        it->second.used = frame_;
        return it->second.tex;
    }
    // Created before rendering, so a run that fails leaves an empty entry, and later calls return
    // that instead of trying again while it is kept.
    RunEntry& e = runs_[key];
    e.used = frame_;
    TTF_Font* font = fonts_.Get(px);
    if (!font) return {};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return {};
    ++rendersThisFrame_;
    e.tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.tex.width = surface->w;
    e.tex.height = surface->h;
    SDL_FreeSurface(surface);
    if (e.tex.texture) SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
    return e.tex;
}

int TextCache::LineSkip(int px) {
    TTF_Font* font = fonts_.Get(px);
    return font ? TTF_FontLineSkip(font) : px;
}

int TextCache::Ascent(int px) {
    TTF_Font* font = fonts_.Get(px);
    return font ? TTF_FontAscent(font) : px;
}

void TextCache::EndFrame() {
    ++frame_;
    rendersThisFrame_ = 0;
    if (frame_ % 60 != 0) return;
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (frame_ - it->second.used > kKeepFrames) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layouts_.begin(); it != layouts_.end();)
        it = frame_ - it->second.used > kKeepFrames ? layouts_.erase(it) : std::next(it);
    // Word widths carry no frame stamp, so they are dropped together once there are too many.
    // Finished layouts hold their own widths and are not affected.
    if (widths_.size() > 20000) widths_.clear();
}

}  // namespace platform
