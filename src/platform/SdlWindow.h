#pragma once
// The game window: portrait, resizable, high-DPI aware, with its SDL renderer (accelerated with
// vsync when the machine has a graphics card, else SDL's software renderer; see RendererChoice).
#include <memory>
#include <string>

#include "engine/Math.h"
#include "platform/RendererChoice.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class SdlSession;

struct WindowOptions {
    std::string title = "Brasshold";
    int width = 540;   // window points
    int height = 960;
    RendererMode renderer = RendererMode::Auto;
    bool vsync = true;
    bool hidden = false;
};

class SdlWindow {
public:
    explicit SdlWindow(const WindowOptions& options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }

    SDL_Window* Handle() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    unsigned Id() const;
    std::string RendererName() const;
    // The renderer in use and why it was chosen: "software (no display: offscreen video driver)".
    std::string RendererDescription() const;
    bool VSync() const { return vsync_; }

    // Window points (mouse positions) to output pixels: they differ on high-DPI screens.
    engine::Vec2 PointsToPixels(engine::Vec2 points) const;

private:
    std::unique_ptr<SdlSession> session_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    RendererChoice choice_;
    std::string error_;
};

}  // namespace platform
