/*
 * Feeds made-up input into SDL's event queue, so it reaches the program through the same event
 * loop as real input. The public methods fill an SDL event, some through the helpers for buttons,
 * fingers and window events, and push it. Nothing is handled at the time of the call; the events
 * wait in order until the program polls them. Apart from finger events, they carry the window's
 * id.
 */
#include "platform/SdlEventInjector.h"

#include <SDL.h>

#include <cstring>

#include "platform/SdlWindow.h"

namespace platform {

namespace {

// The state follows from the type, so the two cannot disagree. SDL copies the event when it is
// pushed, so a local one is enough.
void Button(const SdlWindow& w, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = w.Id();
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixel positions of
// the mouse methods. The finger id ties the down, motion and up events of one touch together.
void Finger(Uint32 type, std::int64_t finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

void Window(const SdlWindow& w, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = w.Id();
    e.window.event = event;
    SDL_PushEvent(&e);
}

}  // namespace

void SdlEventInjector::MouseDown(int x, int y) const { Button(window_, SDL_MOUSEBUTTONDOWN, x, y); }

void SdlEventInjector::MouseMove(int x, int y) const {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_.Id();
    // The left button is reported as held, so the motion reads as a drag, whether or not MouseDown
    // was called before.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void SdlEventInjector::MouseUp(int x, int y) const { Button(window_, SDL_MOUSEBUTTONUP, x, y); }

void SdlEventInjector::Click(int x, int y) const {
    MouseDown(x, y);
    MouseUp(x, y);
}

void SdlEventInjector::FingerDown(std::int64_t f, float x, float y) const { Finger(SDL_FINGERDOWN, f, x, y); }
void SdlEventInjector::FingerMove(std::int64_t f, float x, float y) const { Finger(SDL_FINGERMOTION, f, x, y); }
void SdlEventInjector::FingerUp(std::int64_t f, float x, float y) const { Finger(SDL_FINGERUP, f, x, y); }

// Takes a key name as SDL spells it, such as "Escape" or "Return"; a name SDL does not know gives
// the unknown key. Only the press is sent, with no release after it.
void SdlEventInjector::Key(const std::string& name) const {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window_.Id();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    SDL_PushEvent(&e);
}

void SdlEventInjector::Text(const std::string& utf8) const {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window_.Id();
    // The event starts zeroed and the copy leaves out the last byte, so the text always ends in a
    // zero.
    std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
}

void SdlEventInjector::CloseWindow() const { Window(window_, SDL_WINDOWEVENT_CLOSE); }

// Sends only the notice that the window changed; the window itself is not minimized or restored by
// this.
void SdlEventInjector::Minimize(bool minimized) const {
    Window(window_, minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
}

}  // namespace platform
