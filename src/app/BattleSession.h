#pragma once
// One headless battle with the local profile: the game boots in a scratch copy of the player's
// data folder (so nothing a simulation records reaches the real profile), signs in, enters the
// battle of a chapter with a deck, and plays it with a bot through the player's hands. Played
// through the screen, it uses the profile itself and goes on through the end popups to the claim.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Ref.h"

namespace engine {
class Engine;
}
class BattleBot;
class BattleDriver;
class GameApp;
class GameController;

struct BattleSetup {
    int chapterIndex = 0;  // 0-based; ConstValue::EVENTMAP_INDEX is the event map
    int deck = -1;         // -1: the deck the profile has selected
    int level = 0;         // > 0: every tank of the deck at this level for this battle
    std::uint64_t seed = 1;  // from 1; the run's random generator starts from it
    std::filesystem::path dataDir;  // the player's data folder; empty: the default one
    std::filesystem::path assetsDir;  // empty: the default one
    std::string serverUrl;            // the records on a brasshold-server; empty: the embedded back-end
    // The hands also answer the end popups up to the claim, and the game records into `dataDir`
    // itself, as a player's own game does (no scratch copy; `level` must stay 0).
    bool throughScreen = false;
    // Also through the screen, from the intro: the enter button, the lobby's first-visit popups,
    // the world map paged to the chapter and its start button, which pays the fuel.
    bool throughLobby = false;
};

class BattleSession {
public:
    explicit BattleSession(BattleSetup setup);
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

    // On a booted game: waits for the sign-in and enters the setup's battle (chapter, deck, levels)
    // as the world map does once fuel is paid; false (with `error`) when that fails.
    static bool Enter(GameApp& app, const BattleSetup& setup, std::string& error);
    // Steps a booted game until the player is signed in with the records loaded.
    static bool SignIn(GameApp& app, std::string& error);
    // Boots, signs in and enters the battle; false (with `error`) when that fails.
    bool Start(std::unique_ptr<BattleBot> bot, std::string& error);
    // Only the first half: boots in the scratch copy and signs in.
    bool SignIn(std::string& error);
    // After SignIn: shuts the game down cleanly and hands over the signed-in scratch copy, which
    // the session then no longer removes (the caller does). Empty when there is none.
    std::filesystem::path KeepScratch();
    // Steps fixed frames until the battle has recorded its result, or `maxFrames` have run.
    // Returns the frames stepped.
    std::uint64_t RunToEnd(std::uint64_t maxFrames);
    void Step(std::uint64_t frames = 1);

    // The running game's engine (valid after Start).
    engine::Engine& Engine() const;
    GameController* Game() const;
    BattleDriver* Driver() const;
    bool Finished() const;
    // After the battle has ended (through the screen only): steps until the claim has been pressed,
    // the records are saved and the world scene is active, or `maxFrames` have run. True when the
    // claim went through.
    bool RunToClaim(std::uint64_t maxFrames);
    bool claimed() const { return claimed_; }
    // Frames stepped since the battle scene was entered, and battle seconds of play (E_PLAY).
    std::uint64_t battleFrames() const { return battleFrames_; }
    double battleSeconds() const { return battleSeconds_; }
    const std::filesystem::path& scratchDir() const { return scratch_; }
    // Through the lobby: the fuel when the player was signed in, before the start paid.
    int fuelBefore() const { return fuelBefore_; }
    // The name of the active scene.
    std::string ActiveSceneName() const;

private:
    void StepOnce();
    bool InWorldScene() const;

    BattleSetup setup_;
    std::filesystem::path scratch_;
    std::unique_ptr<GameApp> app_;
    engine::Ref<BattleDriver> driver_;
    std::uint64_t battleFrames_ = 0;
    double battleSeconds_ = 0;
    bool inBattle_ = false;
    bool claimPressed_ = false;
    bool claimed_ = false;
    int fuelBefore_ = 0;
};
