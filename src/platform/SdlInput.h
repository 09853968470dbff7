#pragma once
// Hands SDL's events to the engine between frames: the left mouse button and touches become pointer
// presses, moves and releases at canvas points (mouse = pointer 0, fingers 1, 2, ...); Escape (and
// the Android back key) is the back key; typed text goes to the focused input field, with text
// entry switched on only while a field has the focus; closing the window asks the application to
// quit; minimising pauses the application and losing focus ends every press.
#include <cstdint>
#include <map>

#include "engine/Math.h"

union SDL_Event;

namespace engine {
class Engine;
}

namespace platform {

class SdlWindow;
class Letterbox;

class SdlInput {
public:
    explicit SdlInput(SdlWindow& window);

    // Drains SDL's event queue into the engine.
    void Pump(engine::Engine& engine, const Letterbox& view);
    void Handle(const SDL_Event& event, engine::Engine& engine, const Letterbox& view);

    bool CloseRequested() const { return closeRequested_; }
    bool Minimized() const { return minimized_; }

private:
    engine::Vec2 MouseToCanvas(int x, int y, const Letterbox& view) const;
    engine::Vec2 FingerToCanvas(float nx, float ny, const Letterbox& view) const;
    int FingerPointer(std::int64_t finger, bool create);
    void SyncTextInput();

    SdlWindow& window_;
    bool mouseDown_ = false;
    bool closeRequested_ = false;
    bool minimized_ = false;
    bool textInput_ = false;
    std::map<std::int64_t, int> fingers_;  // SDL finger id -> pointer id
};

}  // namespace platform
