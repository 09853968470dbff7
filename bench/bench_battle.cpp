// The battle's speed: a whole chapter-1 battle played headless by the greedy bot, and one frame of
// a crowded battle (99 living monsters with a boss of every kind, a full grid of every tank kind at
// merge levels 3 to 6).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/BattleSession.h"
#include "battle/bots/BattleDriver.h"
#include "battle/enemies/EnemyController.h"
#include "battle/GameController.h"
#include "battle/bots/GreedyBot.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/TankBlock.h"
#include "data/CSVReader.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "player/SaveData.h"
#include "scenes/MainSceneBuilder.h"
#include "shell/MainController.h"
#include "ui/Utils.h"

namespace {

namespace fs = std::filesystem;

// $BRASSHOLD_ASSETS, or "assets" next to the program.
const fs::path kAssets = engine::Paths::DefaultAssetsDir();

void BM_ChapterOneBattle(benchmark::State& state) {
    CustomUtils::Utils::SetLogSink([](bool, std::string_view) {});
    const fs::path profile = fs::temp_directory_path() / "brasshold-bench-battle";
    fs::remove_all(profile);
    fs::create_directories(profile);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        BattleSetup setup;
        setup.chapterIndex = 0;
        setup.seed = 1;
        setup.dataDir = profile;
        setup.assetsDir = kAssets;
        BattleSession session(setup);
        std::string error;
        if (!session.Start(std::make_unique<GreedyBot>(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        session.RunToEnd(60ULL * 60 * 60);
        frames = session.battleFrames();
        benchmark::DoNotOptimize(session.Game()->result().isSuccess);
    }
    state.counters["battleFrames"] = static_cast<double>(frames);
    fs::remove_all(profile);
    CustomUtils::Utils::SetLogSink({});
}
BENCHMARK(BM_ChapterOneBattle)->Unit(benchmark::kMillisecond)->Iterations(5);

// The battle scene with a wave of tough monsters and every tank kind in the deck.
struct CrowdedBattle {
    engine::Engine eng{engine::EngineConfig{fs::temp_directory_path(), kAssets, 9, true}};

    CrowdedBattle() {
        engine::Scene& boot = eng.CreateScene("Boot");
        boot.Activate();
        eng.SetActiveScene(&boot);
        auto& tables = boot.CreateRoot("TableController").AddComponent<TableController>();
        auto& main = boot.CreateRoot("MainController").AddComponent<MainController>();
        main.Init();
        // 95 monsters of the first chapters and one boss of each kind, all at a level that keeps
        // them alive through the measurement.
        std::string enemies, levels;
        for (int i = 0; i < 95; ++i) {
            enemies += std::to_string(i % 15) + ";";
            levels += "20000;";
        }
        enemies += "1001;1002;1003;1004";
        levels += "20000;20000;20000;20000";
        const std::string script = "wave,second,Enemy,Level\n1,1," + enemies + "," + levels + "\n1,500,0,0\n";
        const CSVReader::TextLoader base = CSVReader::FolderLoader(kAssets);
        auto table = std::make_unique<DataTable>([base, script](std::string_view path) -> std::optional<std::string> {
            if (path == "CSV/Chapter/Chapter01") return script;
            return base(path);
        });
        table->LoadData();
        tables.dataTable = std::move(table);
        SaveData::InitData();
        std::vector<int>& deck = SaveData::invenData->decklist[0];
        deck.clear();
        for (const auto& [index, tank] : tables.dataTable->dic_TankBaseData) deck.push_back(index);
        eng.Scenes().Register("MainScene", &MainSceneBuilder::Build);
        eng.Scenes().LoadNow("MainScene");
        GameController& game = *GameController::instance;
        for (int f = 0; f < 600 && game.gameState() != GameController::E_GAMESTATE::E_PLAY; ++f) eng.Step();
        // A full grid: every kind once, merged 3 to 6 times.
        MyTankController& grid = *MyTankController::instance;
        int k = 0;
        for (int c = 0; c < grid.columnCount; ++c)
            for (int r = 0; r < grid.rowCount; ++r, ++k) {
                grid.CreateMyTank(k % static_cast<int>(deck.size()));
            }
        for (int c = 0; c < grid.columnCount; ++c)
            for (int r = 0; r < grid.rowCount; ++r)
                if (TankBlock* block = grid.GetBlock(c, r); block && block->myTank())
                    for (int m = 0; m < 3 + (c + r) % 4; ++m) block->UpgradeTanksPlace();
        grid.BroadcastBuffInfo();
        for (int f = 0; f < 60 * 60 && EnemyController::instance->enemyCreateCount() < 99; ++f) eng.Step();
    }
};

void BM_CrowdedBattleFrame(benchmark::State& state) {
    CustomUtils::Utils::SetLogSink([](bool, std::string_view) {});
    CrowdedBattle battle;
    for (auto _ : state) battle.eng.Step();
    state.counters["monsters"] = EnemyController::instance->enemyCount();
    CustomUtils::Utils::SetLogSink({});
}
BENCHMARK(BM_CrowdedBattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
