#pragma once
// The game in a desktop window: opens the window, renderer and sound, hands them to an engine, and
// runs the engine until the application quits (the window's close button quits through
// Application::Quit), pacing frames at the target rate by sleeping, never spinning. Addresses the
// game opens go to the system browser, and its never-sleep wish keeps the screen on. With a frame
// count it runs exactly that many fixed steps instead and can save the last frame as a PNG: the
// screenshot mode, which also works with SDL_VIDEODRIVER=offscreen.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "platform/SdlWindow.h"

namespace engine {
class Engine;
}

namespace platform {

class SdlRenderer;
class SdlInput;

struct ClientOptions {
    WindowOptions window;
    std::uint64_t frames = 0;          // 0: until the application quits; else this many fixed steps
    std::filesystem::path screenshot;  // with frames: the last frame is saved here as PNG
    bool sound = true;                 // screenshot runs never open the sound device
    int frameRate = 60;                // when the application sets none
};

class DesktopClient {
public:
    explicit DesktopClient(ClientOptions options = {});
    ~DesktopClient();
    DesktopClient(const DesktopClient&) = delete;
    DesktopClient& operator=(const DesktopClient&) = delete;

    // Opens the window and gives the engine its renderer and sound device. Call before the first
    // scene loads, so music started at boot already plays through the device. False (see Error())
    // when no window can be opened.
    bool Open(engine::Engine& engine);
    // Runs the engine (opening first if needed). 0 on success; 1 with Error() when the window could
    // not open or the screenshot could not be written.
    int Run(engine::Engine& engine);
    // Hands the waiting window events to the engine now (Run does this before every frame).
    void PumpInput(engine::Engine& engine);
    // One fixed step, the window's events handed over first, for a caller that runs the loop itself
    // (the game driver); with `paced` it sleeps out the rest of the frame's time.
    void StepFixed(engine::Engine& engine, bool paced);
    // Draws what the game shows now and saves it as a PNG; false (see Error()) when that fails.
    bool SaveFrame(engine::Engine& engine, const std::filesystem::path& file);
    // The player's hands on the window, for the game driver: mouse presses, moves and releases at
    // canvas points, typed text and keys (SDL key names), put into SDL's queue so that they take
    // the way a person's do. They reach the game at the next step.
    enum class Mouse { Down, Move, Up };
    void InjectMouse(Mouse what, engine::Vec2 canvas);
    void InjectText(const std::string& utf8);
    void InjectKey(const std::string& name);
    // Takes renderer and sound back from the engine; also done on destruction.
    void Detach();

    const std::string& Error() const { return error_; }
    SdlWindow* Window() const { return window_.get(); }
    SdlRenderer* Renderer() const { return renderer_.get(); }
    std::uint64_t FramesRun() const { return framesRun_; }
    bool SoundOpen() const { return soundOpen_; }

private:
    int RunFixed(engine::Engine& engine);
    int RunPaced(engine::Engine& engine);
    bool SaveCaptured();

    ClientOptions options_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    engine::Engine* engine_ = nullptr;
    bool soundOpen_ = false;
    bool screenSaver_ = true;
    std::uint64_t framesRun_ = 0;
    std::string error_;
};

}  // namespace platform
