#pragma once
// The game font opened at the pixel sizes in use. Sizes are rounded to a few steps (texts that
// grow in a tween share fonts and pictures, and are scaled the last bit); the least recently used
// sizes are closed beyond a small limit. SDL_ttf keeps the rendered glyphs of each open size.
#include <list>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class FontCache {
public:
    explicit FontCache(std::string path);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    bool Available() const { return !path_.empty() && !broken_; }
    const std::string& Path() const { return path_; }
    const std::string& Error() const { return error_; }

    // The font at a size from Quantize; nullptr when the font cannot be opened.
    TTF_Font* Get(int pixelSize);
    // Exact up to 20 px, then in steps of about 6 %.
    static int Quantize(int pixelSize);

    static constexpr std::size_t kMaxOpen = 24;

private:
    std::string path_;
    bool broken_ = false;
    std::string error_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::list<int> recent_;  // most recent first
};

}  // namespace platform
