// Start-up cost of the game data: every table loaded and cross-checked, and every chapter's wave
// script read once, as TableController does when the intro scene starts. Target: 20 ms at most.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/DataError.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Paths.h"

namespace {

void BM_LoadAllTables(benchmark::State& state) {
    std::filesystem::path assets = engine::Paths::DefaultAssetsDir();
    CSVReader::TextLoader loader = CSVReader::FolderLoader(assets);
    try {
        TableController::LoadAll(loader);
    } catch (const DataError& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<DataTable> table = TableController::LoadAll(loader);
        benchmark::DoNotOptimize(table.get());
    }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

// One chapter's wave script, read when a battle starts.
void BM_GetChapterData(benchmark::State& state) {
    DataTable table(CSVReader::FolderLoader(engine::Paths::DefaultAssetsDir()));
    try {
        table.LoadData();
    } catch (const DataError& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(&table.GetChapterData(5));
}
BENCHMARK(BM_GetChapterData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
