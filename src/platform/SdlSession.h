#pragma once
// Keeps SDL (video and events) and SDL_ttf started while any session lives: the first session
// starts them, the last one shuts them down, so windows, renderers and tests can come and go.
#include <string>

namespace platform {

class SdlSession {
public:
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

    // The SDL video driver in use ("x11", "wayland", "offscreen", ...), empty before start.
    static std::string VideoDriver();

private:
    bool ok_ = false;
    std::string error_;
};

}  // namespace platform
