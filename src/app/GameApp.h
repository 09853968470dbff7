#pragma once
// One run of the game: the engine with its scenes and templates, started at the intro scene.
// The same object drives the window loop and the headless runner.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Engine;
class WallClock;
}
class BackendFaults;
class BackendService;

struct GameOptions {
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::uint64_t seed = 0;  // 0: seeded from the clock
    bool headless = true;
    // The wall clock of the time rules and of the embedded back-end; none: the machine's. It must
    // outlive the app.
    const engine::WallClock* clock = nullptr;
    bool developer = false;  // the options popup carries the developer panel
    // Failures the back-end injects into the game's calls (--backend-fault); none: no faults.
    std::shared_ptr<BackendFaults> faults;
    // The brasshold-server to keep the records on ("http://host:port"); empty: the settings key
    // kServerSetting of the data folder, and without it the embedded back-end.
    std::string serverUrl;
    // The embedded back-end works on a thread of its own (headless runs wait at each frame for
    // the answers of the last one, so they stay deterministic); false keeps its work on the main
    // thread, as a benchmark's point of comparison.
    bool backendThread = true;
    // A player at the screen signs a new profile in through the sign-in panel; without one (the
    // default: headless commands, tests) the run signs such a profile in as a guest itself.
    bool playerSignsIn = false;
};

class GameApp {
public:
    static constexpr const char* kServerSetting = "BackendServerUrl";
    static constexpr const char* kRendererSetting = "Renderer";

    explicit GameApp(const GameOptions& options);
    ~GameApp();

    engine::Engine& Engine() { return *engine_; }
    BackendService& Backend() { return *backend_; }

    // Registers the scenes and templates and loads the intro scene.
    void Boot();
    // One fixed frame of a headless run, after the back-end's answers to earlier calls are in.
    void StepHeadless();
    // Steps `frames` fixed frames, or until the game asks to quit; returns the frames run.
    std::uint64_t RunHeadless(std::uint64_t frames);
    // The last failure the game reported to the player ("{text} : {status}": sign-in, loading of
    // the records, a save); empty when none.
    std::string Failure() const;
    // The application's quit path: quit callbacks (which save the records), then stop.
    void Quit();

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<BackendService> backend_;
    std::unique_ptr<BackendService> faulty_;  // the game's view of backend_ when faults are injected
    bool quitDone_ = false;
    bool ownsDeviceClock_ = false;
};
