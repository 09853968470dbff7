#pragma once
// Keeps SDL (events, and video for sessions that open windows) and SDL_ttf started while any session
// lives: the first session starts them, the last one shuts them down, so windows, renderers and
// tests can come and go. Drawing into memory needs no video driver, so it works without a display.
#include <string>

namespace platform {

class SdlSession {
public:
    explicit SdlSession(bool video = true);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

    // The SDL video driver in use ("x11", "wayland", "offscreen", ...), empty before start.
    static std::string VideoDriver();

private:
    void Leave();

    bool ok_ = false;
    bool video_ = false;
    std::string error_;
};

}  // namespace platform
