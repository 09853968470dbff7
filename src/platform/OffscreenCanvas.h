#pragma once
// SDL's software renderer drawing into a picture in memory, with no window: for tests, benchmarks
// and tools that render frames without a display.
#include <memory>
#include <string>

#include "platform/SdlRenderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace platform {

class SdlSession;

class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The picture as it stands.
    Frame Read() const;

private:
    std::unique_ptr<SdlSession> session_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_;
    int height_;
    std::string error_;
};

}  // namespace platform
