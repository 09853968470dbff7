// The longest frame while a returning player's game starts and signs in (the login pays the slow
// password check), stepped the way the window steps it: 60 frames a second, no waiting for the
// back-end. With the back-end's work on the main thread the check freezes a frame; on its worker it
// does not. Target: no frame over 20 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "../tests/TempFolder.h"
#include "app/GameApp.h"
#include "backend/VerifiedPasswords.h"
#include "engine/Engine.h"
#include "online/LoginController.h"
#include "online/SignInCredentials.h"
#include "backend/BackendService.h"
#include "ui/Utils.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kId = "returning-player";
constexpr const char* kPassword = "a-password-of-the-player";

bool SignedIn() { return LoginController::instance && LoginController::instance->IsSignedIn(); }

// Boots the game in `dir` and steps paced frames until it has signed in (at most 20 seconds); the
// longest step in milliseconds, or -1 when the sign-in did not end.
double LongestFrameToSignIn(const fs::path& dir, bool backendThread, std::uint64_t& frames, bool makeAccount = false) {
    GameOptions options;
    options.dataDir = dir;
    options.seed = 1;
    options.headless = false;
    options.backendThread = backendThread;
    GameApp app(options);
    if (makeAccount) {
        // A player of the id and password route, as the panel's join leaves the folder.
        bool made = false;
        if (app.Backend().Initialize().IsSuccess())
            app.Backend().CustomSignUp(kId, kPassword, [&made](const BackendResult& r) { made = r.IsSuccess(); });
        for (int i = 0; i < 600 && !made; ++i) {
            app.StepHeadless();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!made || !SignInCredentials(app.Engine().Settings(), app.Engine().Credentials()).Store({kId, kPassword}))
            return -1;
    }
    app.Boot();
    double longest = 0;
    for (int frame = 0; frame < 1200 && !SignedIn(); ++frame) {
        const auto start = std::chrono::steady_clock::now();
        app.Engine().Step(engine::Engine::kFixedStep);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, took.count());
        ++frames;
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    return SignedIn() ? longest : -1;
}

void SignInFrames(benchmark::State& state, bool backendThread) {
    CustomUtils::Utils::SetLogSink([](bool, std::string_view) {});
    // A player who has played before: an account, its records and its keys in the data folder.
    const TempFolder profile{fs::temp_directory_path(), "brasshold-bench-signin"};
    std::uint64_t frames = 0;
    if (LongestFrameToSignIn(profile.Path(), true, frames, true) < 0) state.SkipWithError("the first sign-in did not end");
    frames = 0;
    double longest = 0;
    for (auto _ : state) {
        const TempFolder dir{fs::temp_directory_path(), "brasshold-bench-signin"};
        fs::copy(profile.Path(), dir.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        VerifiedPasswords::Clear();  // every start of the game pays the check
        const double frame = LongestFrameToSignIn(dir.Path(), backendThread, frames);
        if (frame < 0) state.SkipWithError("the sign-in did not end");
        longest = std::max(longest, frame);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    CustomUtils::Utils::SetLogSink({});
}

void BM_SignInFramesBackendOnMainThread(benchmark::State& state) { SignInFrames(state, false); }
BENCHMARK(BM_SignInFramesBackendOnMainThread)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SignInFramesBackendOnWorker(benchmark::State& state) { SignInFrames(state, true); }
BENCHMARK(BM_SignInFramesBackendOnWorker)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
