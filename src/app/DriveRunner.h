#pragma once
// Runs a driver script on the real game: boots it as `brasshold` does (intro, sign-in, records),
// steps it at the fixed 1/60 s, presses and types through the player's input path, reads the
// screen and the held records, moves the wall clock, restarts it, and quits it as a player would.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DriveScript.h"
#include "backend/BackendFaults.h"
#include "engine/ShiftedClock.h"

namespace platform {
class DesktopClient;
}
namespace engine {
class Engine;
}
class GameApp;

struct DriveOptions {
    std::filesystem::path dataDir;  // empty: the default one
    std::filesystem::path assetsDir;
    std::uint64_t seed = 1;
    bool window = false;  // the real SDL window (also under SDL_VIDEODRIVER=offscreen)
    bool json = false;    // one JSON line per command on the output
    std::vector<std::string> backendFaults;  // --backend-fault rules, in force from the start
    bool developer = false;  // the options popup carries the developer panel
    // A profile without a stored sign-in shows the sign-in panel; otherwise the run signs it in as
    // a new guest itself.
    bool playerSignsIn = false;
};

class DriveRunner {
public:
    DriveRunner(DriveOptions options, std::ostream& out, std::ostream& err);
    ~DriveRunner();
    DriveRunner(const DriveRunner&) = delete;
    DriveRunner& operator=(const DriveRunner&) = delete;

    // Boots the game (done by Run when not yet booted); false with the reason on the error stream.
    bool Boot();
    // Runs every step, then quits the game. 0 when every line held, 1 when one failed (the line,
    // what was seen and a dump go to the error stream).
    int Run(const DriveScript& script);
    // Runs the steps on the running game (booting it first if needed) and leaves it running.
    int Play(const DriveScript& script);
    // The running game, for tests and tools that set it up before the script (valid after Boot).
    GameApp& App() { return *app_; }
    engine::Engine& Engine();
    const std::filesystem::path& DataDir() const { return dataDir_; }

private:
    struct Outcome {
        bool ok = true;
        std::string message;                  // what was seen, on failure
        std::vector<std::string> candidates;  // what the target may have meant
        nlohmann::ordered_json report = nlohmann::ordered_json::object();  // what the line did
    };

    Outcome Execute(const DriveStep& step);
    void Step(std::uint64_t frames = 1);
    bool QuitRequested();
    void Shutdown();
    bool Reboot(std::string& error);

    Outcome Wait(const DriveStep& step);
    Outcome Until(const DriveStep& step);
    Outcome Tap(const DriveStep& step);
    Outcome Drag(const DriveStep& step);
    Outcome Scroll(const DriveStep& step);
    Outcome Type(const DriveStep& step);
    Outcome Key(const DriveStep& step);
    Outcome Expect(const DriveStep& step);
    Outcome ExpectRecord(const DriveStep& step);
    Outcome AdvanceClock(const DriveStep& step);
    Outcome Dump(const DriveStep& step);
    Outcome Screenshot(const DriveStep& step);
    Outcome Bot(const DriveStep& step);
    Outcome Restart(const DriveStep& step);
    Outcome Admin(const DriveStep& step);

    // Presses at `from`, moves to `to` in even steps (one a frame), holds still `hold` frames and
    // releases there.
    void Gesture(engine::Vec2 from, engine::Vec2 to, int moves, int hold);
    // The hands: straight into the engine's input headless, through SDL's event queue in the window.
    void Pointer(int what, engine::Vec2 at);
    void TypeText(const std::string& text);
    void PressKey(const std::string& key);

    DriveOptions options_;
    std::filesystem::path dataDir_;
    std::ostream& out_;
    std::ostream& err_;
    engine::ShiftedClock clock_;
    // Kept across restarts: a rule's count runs down over the whole script.
    std::shared_ptr<BackendFaults> faults_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<platform::DesktopClient> client_;
    bool paced_ = false;
};
