/*
 * Turns SDL events into calls on the engine's pointer, keys and focused field. Pump drains the
 * queue through Handle and then settles text entry once. Handle converts positions with the
 * letterbox view it is given, so that view must match what is on screen. mouseDown_ and fingers_
 * remember which presses the engine knows of; a move or release without such a press is dropped.
 */
#include "platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/ui/InputField.h"
#include "platform/Letterbox.h"
#include "platform/SdlWindow.h"

namespace platform {

SdlInput::SdlInput(SdlWindow& window) : window_(window) {
    // Desktop SDL starts with text entry on; it belongs to focused fields only.
    SDL_StopTextInput();
}

// Mouse events count in window points and the letterbox in output pixels, which differ on
// high-density displays, so points are converted first.
engine::Vec2 SdlInput::MouseToCanvas(int x, int y, const Letterbox& view) const {
    return view.PixelToCanvas(window_.PointsToPixels({static_cast<float>(x), static_cast<float>(y)}));
}

// Finger positions are fractions of the window, so 0.5 on an output 1080 pixels wide is pixel 540.
engine::Vec2 SdlInput::FingerToCanvas(float nx, float ny, const Letterbox& view) const {
    return view.PixelToCanvas({nx * static_cast<float>(view.OutputWidth()), ny * static_cast<float>(view.OutputHeight())});
}

// Returns the pointer number of a finger, or -1 for an unknown one unless create is set. Numbering
// starts at 1 because the mouse is 0; with 1 and 3 taken, a new finger gets 2.
int SdlInput::FingerPointer(std::int64_t finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free number, so ids stay small however many touches come and go.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInput::SyncTextInput() {
    const bool want = engine::InputField::Focused() != nullptr;
    // SDL is told only when the wish changes, not on every pump.
    if (want == textInput_) return;
    textInput_ = want;
    if (want) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void SdlInput::Pump(engine::Engine& engine, const Letterbox& view) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, engine, view);
    // Runs after the queue is empty, so the focus left by the whole batch decides.
    SyncTextInput();
}

void SdlInput::Handle(const SDL_Event& e, engine::Engine& engine, const Letterbox& view) {
    engine::PointerInput& pointer = engine.Pointer();
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            engine.App().Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != window_.Id()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    engine.App().Quit();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag keeps pause and resume paired: a second minimise event, or a
                    // maximise of a window that was not minimised, broadcasts nothing.
                    if (!minimized_) engine.BroadcastApplicationPause(true);
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimized_) engine.BroadcastApplicationPause(false);
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Presses end here without a release, so the bookkeeping is cleared too; a
                    // later motion or release of the same button or finger then finds no press and
                    // is ignored.
                    pointer.CancelAll();
                    if (mouseDown_) SDL_CaptureMouse(SDL_FALSE);
                    mouseDown_ = false;
                    fingers_.clear();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL marks mouse events made from touches with this id. The touch also comes as a
            // finger event and would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            SDL_CaptureMouse(SDL_TRUE);  // a drag that leaves the window still ends here
            pointer.Press(MouseToCanvas(e.button.x, e.button.y, view), 0);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            pointer.Move(MouseToCanvas(e.motion.x, e.motion.y, view), 0);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            SDL_CaptureMouse(SDL_FALSE);
            pointer.Release(MouseToCanvas(e.button.x, e.button.y, view), 0);
            break;
        case SDL_FINGERDOWN:
            pointer.Press(FingerToCanvas(e.tfinger.x, e.tfinger.y, view), FingerPointer(e.tfinger.fingerId, true));
            break;
        case SDL_FINGERMOTION:
            if (const int id = FingerPointer(e.tfinger.fingerId, false); id > 0)
                pointer.Move(FingerToCanvas(e.tfinger.x, e.tfinger.y, view), id);
            break;
        case SDL_FINGERUP:
            if (const int id = FingerPointer(e.tfinger.fingerId, false); id > 0) {
                pointer.Release(FingerToCanvas(e.tfinger.x, e.tfinger.y, view), id);
                // Frees the number for the next touch; the release above needed it first.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            const bool repeat = e.key.repeat != 0;
            engine::Input& keys = engine.Keys();
            // Held keys repeat only for Backspace and the arrows; Escape, Return, Space and Z act
            // once per physical press.
            if ((k == SDLK_ESCAPE || k == SDLK_AC_BACK) && !repeat) keys.PressKey(engine::KeyCode::Escape);
            else if (k == SDLK_BACKSPACE) keys.PressKey(engine::KeyCode::Backspace);
            else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && !repeat) keys.PressKey(engine::KeyCode::Return);
            else if (k == SDLK_SPACE && !repeat) keys.PressKey(engine::KeyCode::Space);
            else if (k == SDLK_LEFT) keys.PressKey(engine::KeyCode::Left);
            else if (k == SDLK_RIGHT) keys.PressKey(engine::KeyCode::Right);
            else if (k == SDLK_UP) keys.PressKey(engine::KeyCode::Up);
            else if (k == SDLK_DOWN) keys.PressKey(engine::KeyCode::Down);
            else if (k == SDLK_z && !repeat) keys.PressKey(engine::KeyCode::Z);
            break;
        }
        case SDL_TEXTINPUT:
            if (engine::InputField* field = engine::InputField::Focused()) field->InsertText(e.text.text);
            break;
        default:
            break;
    }
}

}  // namespace platform
