#pragma once
// The real battle scene, headless: the long-lived controllers of a run (tables, main controller,
// a new player's records), then the main scene as the game builds it. A test may replace any
// table text (a chapter's wave script, the monster table) before the scene is entered.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/enemies/EnemyController.h"
#include "battle/GameController.h"
#include "battle/tanks/MyTankController.h"
#include "battle/hud/UIController.h"
#include "data/CSVReader.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "player/SaveData.h"
#include "scenes/MainSceneBuilder.h"
#include "shell/MainController.h"
#include "ui/Utils.h"

struct BattleScene {
    using State = GameController::E_GAMESTATE;

    engine::Engine eng;
    TableController* tables = nullptr;
    MainController* main = nullptr;
    std::map<std::string, std::string> texts;  // "CSV/..." -> replacement table text

    explicit BattleScene(std::uint64_t seed = 5)
        : eng(engine::EngineConfig{::testing::TempDir(), BRASSHOLD_SOURCE_DIR "/assets", seed, true}) {
        CustomUtils::Utils::SetLogSink([](bool, std::string_view) {});
        engine::Scene& boot = eng.CreateScene("Boot");
        boot.Activate();
        eng.SetActiveScene(&boot);
        tables = &boot.CreateRoot("TableController").AddComponent<TableController>();
        main = &boot.CreateRoot("MainController").AddComponent<MainController>();
        main->Init();
        SaveData::InitData();
        eng.Scenes().Register("MainScene", &MainSceneBuilder::Build);
    }
    ~BattleScene() {
        CustomUtils::Utils::SetLogSink({});
        engine::Time::SetTimeScale(1);
    }

    // A chapter's wave script as rows of "wave,second,Enemy,Level" (the world map keeps its own
    // last wave; the scripts' ties to the map are not checked here).
    void SetChapter(const std::string& rows, int chapterIndex = 0) {
        texts[std::string("CSV/") + DataTable::ChapterTableName(chapterIndex + 1)] = "wave,second,Enemy,Level\n" + rows;
        Reload();
    }
    void SetText(const std::string& path, const std::string& text) {
        texts[path] = text;
        Reload();
    }
    void Reload() {
        const CSVReader::TextLoader base = CSVReader::FolderLoader(BRASSHOLD_SOURCE_DIR "/assets");
        std::map<std::string, std::string> replaced = texts;
        // The tables' own checks, but not the chapter scripts' ties to the reward tables: a test
        // script is shorter than the shipped chapter.
        auto table = std::make_unique<DataTable>([base, replaced](std::string_view path) -> std::optional<std::string> {
            auto it = replaced.find(std::string(path));
            if (it != replaced.end()) return it->second;
            return base(path);
        });
        table->LoadData();
        tables->dataTable = std::move(table);
    }

    // Loads the battle scene; the battle controller wakes with it.
    void Enter() { eng.Scenes().LoadNow("MainScene"); }
    GameController& Game() const { return *GameController::instance; }
    EnemyController& Enemy() const { return *EnemyController::instance; }
    UIController& Ui() const { return *UIController::instance; }
    MyTankController& Grid() const { return *MyTankController::instance; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng.Step();
    }
    void RunFor(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Steps until the condition holds; false after `maxFrames`.
    template <typename Pred>
    bool StepUntil(Pred pred, int maxFrames = 60 * 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            eng.Step();
        }
        return pred();
    }
    bool WaitForPlay() {
        return StepUntil([this] { return Game().gameState() == State::E_PLAY; });
    }
    void Click(engine::Vec2 canvasPoint) {
        eng.Pointer().Press(canvasPoint);
        Step();
        eng.Pointer().Release(canvasPoint);
        Step();
    }
};

struct BattleSceneTest : ::testing::Test, BattleScene {};
