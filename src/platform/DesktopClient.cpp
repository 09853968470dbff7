/*
 * Ties an SDL window, renderer, input and optional sound device to an engine and drives its
 * frames. Open builds them and lends the engine a raw renderer pointer, Run picks the fixed or the
 * paced loop by the frame count, and Detach takes the loans back. Both loops pump input before a
 * step and then test for a quit, so a closed window gets no further step.
 */
#include "platform/DesktopClient.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "engine/Application.h"
#include "engine/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/NullAudioDevice.h"
#include "platform/PngWriter.h"
#include "platform/SdlAudioDevice.h"
#include "platform/SdlInput.h"
#include "platform/SdlRenderer.h"

namespace platform {

namespace {
constexpr double kMaxStep = 0.1;  // after a stall the game slows down rather than jumps
}

DesktopClient::DesktopClient(ClientOptions options) : options_(std::move(options)) {}

DesktopClient::~DesktopClient() { Detach(); }

bool DesktopClient::Open(engine::Engine& engine) {
    // Opening again for the same engine changes nothing; for another engine, the first is detached
    // before the window is rebuilt.
    if (engine_ == &engine) return true;
    Detach();
    WindowOptions w = options_.window;
    // Screenshot runs step as fast as they can.
    if (options_.frames > 0) w.vsync = false;
    window_ = std::make_unique<SdlWindow>(w);
    if (!window_->Ok()) {
        error_ = window_->Error();
        window_.reset();
        return false;
    }
    std::clog << "brasshold: renderer " << window_->RendererDescription() << "\n";
    renderer_ = std::make_unique<SdlRenderer>(window_->Renderer());
    input_ = std::make_unique<SdlInput>(*window_);
    engine.SetRenderer(renderer_.get());
    // Set once window and renderer exist, so after a failed Open, Detach has nothing to undo.
    engine_ = &engine;
    if (options_.frames == 0) {
        // Addresses the game opens go to the system's browser; Application has already refused
        // anything but http, https and mailto addresses, and SDL starts the opener without a shell.
        engine.App().SetUrlHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    }
    if (options_.sound && options_.frames == 0) {
        std::string why;
        // A missing sound device is not an error: the reason is logged and Open still succeeds.
        if (auto device = SdlAudioDevice::Open(why)) {
            engine.Audio().SetDevice(std::move(device));
            soundOpen_ = true;
        } else {
            std::cerr << "brasshold: " << why << "; playing silently\n";
        }
    }
    return true;
}

// Does nothing when not attached, so repeated calls are harmless. While attached, the engine must
// still be alive, also when the destructor calls this.
void DesktopClient::Detach() {
    if (!engine_) return;
    // The engine holds a plain pointer to a renderer owned here, so it must be cleared before the
    // renderer goes away.
    engine_->SetRenderer(nullptr);
    // Matches the condition in Open: fixed runs did not install a handler.
    if (options_.frames == 0) engine_->App().SetUrlHandler(nullptr);
    if (!screenSaver_) SDL_EnableScreenSaver();
    screenSaver_ = true;
    if (soundOpen_) engine_->Audio().SetDevice(std::make_unique<engine::NullAudioDevice>());
    soundOpen_ = false;
    engine_ = nullptr;
}

void DesktopClient::PumpInput(engine::Engine& engine) {
    // Before Open there is no input or renderer, and the call does nothing.
    if (input_) input_->Pump(engine, renderer_->View());
}

int DesktopClient::Run(engine::Engine& engine) {
    if (!Open(engine)) return 1;
    return options_.frames > 0 ? RunFixed(engine) : RunPaced(engine);
}

namespace {
// With 100 frames asked for, the renderer is attached when 70 to 99 frames have run, and the
// earlier steps go undrawn.
constexpr std::uint64_t kScreenshotWarmFrames = 30;
}  // namespace

int DesktopClient::RunFixed(engine::Engine& engine) {
    const bool shoot = !options_.screenshot.empty();
    bool captured = false;
    while (framesRun_ < options_.frames && !engine.App().QuitRequested()) {
        input_->Pump(engine, renderer_->View());
        if (engine.App().QuitRequested()) break;
        const bool last = framesRun_ + 1 == options_.frames;
        // Asked for before the step, because the step is what draws the frame to be captured.
        if (last && shoot) renderer_->CaptureNextFrame();
        // Only the frames just before the picture are drawn: the battle does not depend on them,
        // and the sprite cache has settled by the last one.
        if (shoot) engine.SetRenderer(options_.frames - framesRun_ <= kScreenshotWarmFrames ? renderer_.get() : nullptr);
        engine.Step(engine::Engine::kFixedStep);
        ++framesRun_;
        captured = last && shoot;
    }
    if (!shoot) return 0;
    // A quit before the warm-up frames leaves the engine without a renderer, so it is given back
    // here.
    engine.SetRenderer(renderer_.get());
    if (!captured) {
        // The game quit early: draw what it shows now.
        renderer_->Draw(engine);
        Frame frame;
        std::string why;
        if (!renderer_->ReadPixels(frame, why)) {
            error_ = "cannot read the frame: " + why;
            return 1;
        }
        if (!PngWriter::Save(options_.screenshot, frame.width, frame.height, frame.argb, why)) {
            error_ = why;
            return 1;
        }
        return 0;
    }
    return SaveScreenshot(engine) ? 0 : 1;
}

bool DesktopClient::SaveScreenshot(engine::Engine&) {
    if (!renderer_->HasCapture()) {
        error_ = "the last frame could not be read back";
        return false;
    }
    const Frame& f = renderer_->Captured();
    std::string why;
    if (!PngWriter::Save(options_.screenshot, f.width, f.height, f.argb, why)) {
        error_ = why;
        return false;
    }
    return true;
}

int DesktopClient::RunPaced(engine::Engine& engine) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!engine.App().QuitRequested()) {
        const Uint64 start = SDL_GetPerformanceCounter();
        input_->Pump(engine, renderer_->View());
        if (engine.App().QuitRequested()) break;
        // The null event pointer leaves a waiting event in SDL's queue for the next Pump.
        if (input_->Minimized()) {
            // Nothing to show: sleep until the window comes back.
            SDL_WaitEventTimeout(nullptr, 100);
            // Restarts the clock so that the time spent minimized does not enter the next step.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // A stall of 0.5 s advances the game by 0.1 s.
        const double dt = std::clamp(static_cast<double>(now - last) / freq, 0.0, kMaxStep);
        last = now;
        engine.Step(dt);
        ++framesRun_;
        // The game asks the screen to stay on during battles.
        if (engine.App().NeverSleep() == screenSaver_) {
            // The two flags are opposites when in step, so equal values mean the game's wish has
            // changed. SDL is called on a change, not every frame.
            screenSaver_ = !engine.App().NeverSleep();
            if (screenSaver_) SDL_EnableScreenSaver();
            else SDL_DisableScreenSaver();
        }
        // A positive rate from the application wins over the client's option.
        const int fps = engine.App().TargetFrameRate() > 0 ? engine.App().TargetFrameRate() : options_.frameRate;
        const double budget = 1.0 / std::clamp(fps, 10, 1000);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
        if (spent < budget) {
            // Rounds down to whole milliseconds: at 60 frames per second, a frame that took 5 ms
            // leaves 11.67 ms and sleeps 11.
            const Uint32 ms = static_cast<Uint32>((budget - spent) * 1000.0);
            if (ms > 0) SDL_Delay(ms);
        }
    }
    return 0;
}

}  // namespace platform
