/*
 * Sets up an SDL session, a 32-bit surface and a software renderer that draws into it, and copies
 * the surface out as a Frame. The constructor stops at the first step that fails and keeps its
 * message, so the renderer is set only when all three worked.
 */
#include "platform/OffscreenCanvas.h"

#include <SDL.h>

#include "platform/SdlSession.h"

namespace platform {

OffscreenCanvas::OffscreenCanvas(int width, int height)
    : session_(std::make_unique<SdlSession>(false)), width_(width), height_(height) {
    if (!session_->Ok()) {
        error_ = session_->Error();
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("cannot create a picture: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) error_ = std::string("cannot create a software renderer: ") + SDL_GetError();
}

// The renderer draws into the surface, so it goes first; the session is a member and outlives
// both.
OffscreenCanvas::~OffscreenCanvas() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Frame OffscreenCanvas::Read() const {
    Frame f;
    if (!surface_) return f;
    f.width = width_;
    f.height = height_;
    f.argb.resize(static_cast<std::size_t>(width_) * height_);
    SDL_LockSurface(surface_);
    for (int y = 0; y < height_; ++y) {
        // Rows are found by the pitch in bytes, since a row may be padded beyond width * 4. The
        // alpha byte is forced to 255, so the frame is opaque.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
        for (int x = 0; x < width_; ++x) f.argb[static_cast<std::size_t>(y) * width_ + x] = row[x] | 0xFF000000u;
    }
    SDL_UnlockSurface(surface_);
    return f;
}

}  // namespace platform
