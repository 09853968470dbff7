/*
 * Starts SDL and SDL_ttf with the first session and stops them with the last, g_sessions counting
 * those in between. A session that fails leaves nothing to undo, and its error text says why.
 */
#include "platform/SdlSession.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace platform {

namespace {
int g_sessions = 0;
}

SdlSession::SdlSession(bool video) {
    if (g_sessions == 0) {
        // Touches arrive as finger events and mouse clicks as mouse events, never one disguised as the other.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            error_ = std::string("SDL could not start: ") + SDL_GetError();
            return;
        }
        if (TTF_Init() != 0) {
            error_ = std::string("SDL_ttf could not start: ") + TTF_GetError();
            SDL_Quit();
            return;
        }
    }
    // Counted before video starts, so Leave can take it back if there is no display.
    ++g_sessions;
    if (video && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no display: ") + SDL_GetError() + " (SDL_VIDEODRIVER=offscreen runs without one)";
        Leave();
        return;
    }
    video_ = video;
    ok_ = true;
}

SdlSession::~SdlSession() {
    // A failed constructor has already undone its own share; lowering the count again would stop
    // SDL under another session.
    if (!ok_) return;
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Leave();
}

void SdlSession::Leave() {
    if (--g_sessions == 0) {
        TTF_Quit();
        SDL_Quit();
    }
}

std::string SdlSession::VideoDriver() {
    const char* d = g_sessions > 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

}  // namespace platform
