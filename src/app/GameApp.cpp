#include "app/GameApp.h"

#include <chrono>
#include <filesystem>

#include "core/GameConfig.h"
#include "online/WebFetch.h"
#include "core/UtilsLog.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/CredentialStore.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "backend/BackendDatabase.h"
#include "backend/FaultyBackend.h"
#include "backend/LocalBackend.h"
#include "backend/RemoteBackend.h"
#include "engine/SettingsStore.h"
#include "backend/ThreadedBackend.h"
#include "lobby/Popup_Option.h"
#include "online/LoginController.h"
#include "online/SignInCredentials.h"
#include "scenes/GameScenes.h"

namespace {
std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

GameApp::GameApp(const GameOptions& options) {
    engine::EngineConfig config;
    config.dataDir = options.dataDir;
    config.assetsDir = options.assetsDir;
    config.seed = options.seed != 0 ? options.seed : ClockSeed();
    config.headless = options.headless;
    engine_ = std::make_unique<engine::Engine>(config);
    Popup_Option::developerPanel = options.developer;
    engine_->App().SetAppVersion(BRASSHOLD_VERSION);
    LocalBackendOptions backendOptions;
    if (const engine::WallClock* wall = options.clock) {
        backendOptions.clock = [wall] { return wall->Now(); };
        ServerClock::Shared().SetDeviceClock([wall] { return TimeTicks::FromWallTime(wall->Now()); });
        ownsDeviceClock_ = true;
    }
    // The back-end opens its file at once: a new profile's folder must exist by then.
    std::string folderError;
    if (!engine::AtomicFile::EnsureFolder(engine_->Config().dataDir, folderError))
        CustomUtils::Utils::LogError("the data folder cannot be made: " + folderError);
    GameConfig::Load(engine_->Config().dataDir / GameConfig::FileName());
    // A scripted headless run gets each web answer in the frame after its request, as the
    // back-end's answers.
    WebFetch::SetWaitAtFrameBoundary(options.headless);
    for (const std::string& problem : GameConfig::Problems()) CustomUtils::Utils::LogError("configuration: " + problem);
    std::string server = options.serverUrl;
    if (server.empty()) server = engine_->Settings().GetString(kServerSetting);
    const auto file = BackendDatabase::FileIn(engine_->Config().dataDir);
    if (!server.empty()) {
        // A server always holds other players' accounts: a data folder without keys is a new player.
        backend_ = std::make_unique<RemoteBackend>(engine_->Dispatch(), server);
        LoginController::holdsAccounts = [] { return false; };
    } else {
        // With a sign-in kept, an empty database file is damage, not a first start.
        backendOptions.emptyFileIsDamaged = SignInCredentials(engine_->Settings(), engine_->Credentials()).Any();
        if (options.backendThread)
            backend_ = std::make_unique<ThreadedBackend>(engine_->Dispatch(), file, std::move(backendOptions), options.headless);
        else
            backend_ = std::make_unique<LocalBackend>(engine_->Dispatch(), file, backendOptions);
        // Asked only when the sign-in file is missing: a read of its own, whichever thread the
        // service works on.
        LoginController::holdsAccounts = [file] { return BackendDatabase::HoldsAccounts(file); };
    }
    if (options.faults) faulty_ = std::make_unique<FaultyBackend>(*backend_, engine_->Dispatch(), options.faults);
    LoginController::backend = faulty_ ? faulty_.get() : backend_.get();
    LoginController::unattended = !options.playerSignsIn;
    LoginController::deviceSettingKeys = {kServerSetting, kRendererSetting};
}

GameApp::~GameApp() {
    Quit();
    engine_.reset();  // the scene objects go first: they may still hold the back-end
    if (LoginController::backend == backend_.get() || LoginController::backend == faulty_.get()) {
        LoginController::backend = nullptr;
        LoginController::holdsAccounts = nullptr;
    }
    faulty_.reset();
    backend_.reset();
    if (ownsDeviceClock_) ServerClock::Shared().SetDeviceClock({});
}

void GameApp::Boot() {
    GameScenes::RegisterAll(*engine_);
    engine_->Scenes().LoadNow("IntroScene");
}

void GameApp::StepHeadless() {
    backend_->AwaitAnswers();
    engine_->Step(engine::Engine::kFixedStep);
}

std::uint64_t GameApp::RunHeadless(std::uint64_t frames) {
    std::uint64_t ran = 0;
    while (ran < frames && !engine_->App().QuitRequested()) {
        StepHeadless();
        ++ran;
    }
    return ran;
}

std::string GameApp::Failure() const {
    return LoginController::instance ? LoginController::instance->LastFailure() : std::string();
}

void GameApp::Quit() {
    if (quitDone_ || !engine_) return;
    quitDone_ = true;
    engine_->BroadcastApplicationQuit();
    // The quit save answers in later frames; give it a bounded number of them.
    for (int i = 0; i < 600 && LoginController::instance && LoginController::instance->IsQuitSaving(); ++i)
        StepHeadless();
}
