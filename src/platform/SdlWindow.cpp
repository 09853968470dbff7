/*
 * Opens the game window and gives it a renderer, falling back from an accelerated renderer to
 * SDL's software one. The constructor starts the SDL session, then the window, then the renderer;
 * a failure at one of these steps stores an error text and leaves renderer_ null, which is what
 * Ok() tests. RendererChoice makes the first decision, and the constructor replaces it, with a new
 * reason, when the accelerated renderer turns out not to be usable. The remaining methods read the
 * state this sequence left behind.
 */
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

#include "platform/SdlSession.h"

namespace platform {

namespace {

// The OpenGL driver behind an SDL renderer, empty for renderers that are not OpenGL.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // The prefix test accepts both "opengl" and "opengles2". It comes first because glGetString
    // needs the GL context that such a renderer has created.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
        return "";
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& o) : session_(std::make_unique<SdlSession>()) {
    if (!session_->Ok()) {
        error_ = session_->Error();
        return;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(o.width, 90),
                               std::max(o.height, 160), flags);
    if (!window_) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    choice_ = RendererChoice::Decide(o.renderer);
    if (!choice_.software) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
        const std::string gl = renderer_ ? GlRendererName(renderer_) : "";
        if (!renderer_) {
            choice_ = {true, "the accelerated renderer could not start"};
        } else if (o.renderer == RendererMode::Auto && RendererChoice::IsSoftwareRasteriser(gl)) {
            // In Auto mode an OpenGL driver that draws on the CPU is given up for SDL's software
            // renderer. The old renderer must go first, since SDL allows one per window, and the
            // null pointer leads into the software branch below.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            choice_ = {true, "the OpenGL driver draws on the CPU (" + gl + ")"};
        }
    }
    if (!renderer_) {
        // Without this SDL probes OpenGL to decide how to show the window's pixels, which loads the
        // whole GL stack the software renderer was chosen to avoid.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error_ = std::string("cannot create a renderer: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    // Read back from the renderer, because the vsync flag above was a request that may not have
    // been granted.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

SdlWindow::~SdlWindow() {
    // The renderer goes before its window, and both before session_, which is released after this
    // body and may shut SDL down.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

unsigned SdlWindow::Id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

std::string SdlWindow::RendererDescription() const {
    const std::string name = RendererName();
    return (name == "software" ? std::string("software") : "accelerated (" + name + ")") + ", " + choice_.reason;
}

// Scales by output size over window size: with a 540 x 960 window and a 1080 x 1920 output, (100,
// 50) becomes (200, 100). A window without area returns the point unchanged, which avoids a
// division by zero.
engine::Vec2 SdlWindow::PointsToPixels(engine::Vec2 p) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (ww <= 0 || wh <= 0) return p;
    return {p.x * static_cast<float>(pw) / static_cast<float>(ww), p.y * static_cast<float>(ph) / static_cast<float>(wh)};
}

}  // namespace platform
