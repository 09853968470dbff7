/*
 * Plays one headless battle, from booting the game to the recorded result and, through the screen,
 * on to the claim. Start signs in, enters the battle through the lobby or by a direct scene
 * change, and adds a driver holding the bot to the active scene. From then on StepOnce advances
 * the game frame by frame for Step, RunToEnd and RunToClaim and keeps the counters they share.
 * Player records and controllers are reached through globals such as SaveData and
 * GameController::instance, so the waits poll those between frames.
 */
#include "app/BattleSession.h"

#include <system_error>

#include "app/GameApp.h"
#include "app/LobbyWalk.h"
#include "battle/bots/BattleBot.h"
#include "battle/bots/BattleDriver.h"
#include "battle/GameController.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "online/LoginController.h"
#include "player/SaveData.h"
#include "core/ConstValue.h"
#include "shell/MainController.h"
#include "shell/SceneController.h"
#include "ui/PopupBase.h"

namespace fs = std::filesystem;

namespace {

// Waits are limited in stepped frames, not in real time, so a start that hangs still ends.
constexpr std::uint64_t kSignInFrames = 1200;
constexpr std::uint64_t kSceneFrames = 600;

// A private folder for the copy of the profile (it holds the local account's keys).
fs::path MakeScratch(std::uint64_t seed, std::error_code& ec) {
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
    // Names come from the seed and the attempt number, so a second run with the same seed tries
    // the same ones in the same order. A folder that already exists makes create_directory return
    // false without an error, and the next name is tried.
    for (std::uint64_t attempt = 0; attempt < 1000; ++attempt) {
        fs::path dir = base / ("brasshold-sim-" + std::to_string(seed) + "-" +
                               std::to_string(engine::Random(seed * 7919 + attempt).Next() % 1000000007ULL));
        if (fs::create_directory(dir, ec)) {
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
            return dir;
        }
        if (ec) return {};
    }
    // The last create_directory left no error, so one is set to give the caller a message.
    ec = std::make_error_code(std::errc::file_exists);
    return {};
}

}  // namespace

BattleSession::BattleSession(BattleSetup setup) : setup_(std::move(setup)) {}

BattleSession::~BattleSession() {
    // The game works in the scratch folder, so it is shut down before the folder is removed.
    // Through the screen scratch_ stays empty and the player's own folder is left in place.
    if (app_) app_->Quit();
    app_.reset();
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

bool BattleSession::SignIn(std::string& error) {
    if (setup_.seed == 0) {
        error = "the seed must be a whole number from 1";
        return false;
    }
    // Set before the checks below, which then treat a lobby run as a screen run.
    if (setup_.throughLobby) setup_.throughScreen = true;
    if (setup_.throughScreen && setup_.level > 0) {
        // The changed levels would be saved into the player's own records.
        error = "a battle through the screen plays the profile's own tank levels";
        return false;
    }
    std::error_code ec;
    const fs::path profile = setup_.dataDir.empty() ? engine::Paths::DefaultDataDir() : setup_.dataDir;
    if (!setup_.throughScreen) {
        scratch_ = MakeScratch(setup_.seed, ec);
        if (scratch_.empty()) {
            error = "no scratch folder for the run: " + ec.message();
            return false;
        }
    }
    // A profile folder that does not exist yet is no error: the game then boots in the empty
    // scratch folder.
    if (!setup_.throughScreen && fs::exists(profile, ec)) {
        fs::copy(profile, scratch_, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "the profile in " + profile.string() + " could not be read: " + ec.message();
            return false;
        }
    }

    GameOptions options;
    options.dataDir = setup_.throughScreen ? profile : scratch_;
    options.assetsDir = setup_.assetsDir;
    options.seed = setup_.seed;
    options.headless = true;
    options.serverUrl = setup_.serverUrl;
    app_ = std::make_unique<GameApp>(options);
    app_->Boot();

    return SignIn(*app_, error);
}

std::filesystem::path BattleSession::KeepScratch() {
    if (app_) app_->Quit();
    app_.reset();
    // Leaves scratch_ empty, so the destructor has nothing to remove.
    return std::exchange(scratch_, {});
}

bool BattleSession::Start(std::unique_ptr<BattleBot> bot, std::string& error) {
    if (!SignIn(error)) return false;
    if (setup_.throughLobby) {
        // The walk pays the fuel, so the amount is read first; the sign-in has made sure that
        // baseData is there.
        fuelBefore_ = SaveData::baseData->curFuel;
        if (!LobbyWalk::IntoBattle(*app_, setup_.chapterIndex, error)) return false;
    } else if (!Enter(*app_, setup_, error)) {
        return false;
    }
    engine::Scene* battle = app_->Engine().ActiveScene();
    auto& driver = battle->CreateRoot("BattleDriver").AddComponent<BattleDriver>();
    driver.SetBot(std::move(bot));
    driver.SetAnswerEndPopups(setup_.throughScreen);
    driver_ = engine::Ref<BattleDriver>(&driver);
    inBattle_ = true;
    return true;
}

bool BattleSession::SignIn(GameApp& app, std::string& error) {
    std::uint64_t frames = 0;
    auto signedIn = [] { return LoginController::instance && LoginController::instance->IsSignedIn(); };
    // Ends on the sign-in, a reported failure, a quit request or the frame limit. When the player
    // is already signed in no frame is stepped, so Enter can call this again after Start has done
    // so.
    while (!signedIn() && app.Failure().empty() && frames < kSignInFrames && !app.Engine().App().QuitRequested()) {
        app.StepHeadless();
        ++frames;
    }
    if (!signedIn()) {
        const std::string why = app.Failure();
        error = "the local profile could not be signed in: " +
                (why.empty() ? "no answer within " + std::to_string(kSignInFrames) + " frames" : why);
        return false;
    }
    if (!SaveData::invenData || !SaveData::baseData || !MainController::instance) {
        error = "the player's records are not loaded";
        return false;
    }
    return true;
}

bool BattleSession::Enter(GameApp& app, const BattleSetup& setup, std::string& error) {
    if (!SignIn(app, error)) return false;
    std::uint64_t frames = 0;
    InvenData& inven = *SaveData::invenData;
    // Any negative setting means the selected deck, and that choice goes through the same range
    // check as a given one.
    const int deck = setup.deck >= 0 ? setup.deck : inven.selectDeck;
    const std::vector<int>* slots = inven.decklist.Find(deck);
    if (deck < 0 || deck >= ConstValue::INVEN_DECK_MAX || !slots) {
        error = "deck " + std::to_string(deck) + " does not exist (decks are 0 to " +
                std::to_string(ConstValue::INVEN_DECK_MAX - 1) + ")";
        return false;
    }
    if (static_cast<int>(slots->size()) < ConstValue::GAMESTART_DECK_LIMIT) {
        error = "deck " + std::to_string(deck) + " holds " + std::to_string(slots->size()) + " tanks; a battle needs " +
                std::to_string(ConstValue::GAMESTART_DECK_LIMIT);
        return false;
    }
    // Changes the loaded records themselves, which is why the session refuses a level on a run
    // that uses the real profile. Kinds without a tank record are skipped.
    if (setup.level > 0)
        for (int kind : *slots)
            if (InvenTankData* tank = inven.GetInvenData(kind)) tank->level = setup.level;
    MainController::instance->curChapterIndex = setup.chapterIndex;
    MainController::instance->selectedDeck = deck;

    SceneController::Instance()->MoveScene(ConstValue::SCENENAME::MainScene);
    frames = 0;
    while (!GameController::instance && frames < kSceneFrames) {
        app.StepHeadless();
        ++frames;
    }
    if (!GameController::instance) {
        error = "the battle scene did not start";
        return false;
    }
    return true;
}

engine::Engine& BattleSession::Engine() const { return app_->Engine(); }

std::string BattleSession::ActiveSceneName() const {
    engine::Scene* active = app_ ? app_->Engine().ActiveScene() : nullptr;
    return active ? active->Name() : std::string();
}

GameController* BattleSession::Game() const { return GameController::instance.Get(); }

BattleDriver* BattleSession::Driver() const { return driver_.Get(); }

bool BattleSession::Finished() const {
    GameController* game = Game();
    return game && game->bFinished();
}

// Whether a frame counts is decided before the step, so the frame that records the result is still
// counted. A paused frame raises battleFrames_ but adds nothing to battleSeconds_.
void BattleSession::StepOnce() {
    // The frames after the result is recorded belong to the end popups, not to the battle.
    const bool counting = inBattle_ && !Finished();
    app_->StepHeadless();
    // Once seen, the press stays recorded even when the driver can no longer be reached.
    if (BattleDriver* driver = driver_.Get()) claimPressed_ = claimPressed_ || driver->claimPressed();
    if (!counting) return;
    ++battleFrames_;
    if (GameController* game = Game(); game && game->gameState() == GameController::E_GAMESTATE::E_PLAY && !game->bPause())
        battleSeconds_ += engine::Time::DeltaTime();
}

// The controller's current scene, a finished load and the active scene's name must all agree, so a
// move still under way does not pass.
bool BattleSession::InWorldScene() const {
    SceneController* scenes = SceneController::Instance();
    const engine::AsyncLoad* load = scenes ? scenes->CurrentLoad() : nullptr;
    engine::Scene* active = app_->Engine().ActiveScene();
    return scenes && scenes->curScene == ConstValue::SCENENAME::WorldScene && load && load->isDone && active &&
           active->Name() == SceneController::SceneName(ConstValue::SCENENAME::WorldScene);
}

bool BattleSession::RunToClaim(std::uint64_t maxFrames) {
    if (!app_ || !setup_.throughScreen || !Finished()) return false;
    std::uint64_t ran = 0;
    // Only the claim leaves the result for the world scene, and only after its save has ended.
    while (ran < maxFrames && !app_->Engine().App().QuitRequested() && !(claimPressed_ && InWorldScene())) {
        StepOnce();
        ++ran;
    }
    // The loop also ends on a quit or the frame limit, so the conditions are tested again, now
    // with nothing left unsaved.
    claimed_ = claimPressed_ && InWorldScene() && !PopupBase::HasUnsavedChanges();
    return claimed_;
}

void BattleSession::Step(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames && app_; ++i) StepOnce();
}

std::uint64_t BattleSession::RunToEnd(std::uint64_t maxFrames) {
    std::uint64_t ran = 0;
    while (app_ && ran < maxFrames && !Finished() && !app_->Engine().App().QuitRequested()) {
        StepOnce();
        ++ran;
    }
    return ran;
}
