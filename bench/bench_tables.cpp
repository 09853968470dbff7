// Start-up cost of the game data: every table loaded and cross-checked, as TableController does when
// the intro scene starts (target: 20 ms at most); the same with every chapter's wave script read
// and checked as well, as check-data and the tests do (and start-up did before the scripts waited
// for their first use); and one script's first use when a battle starts.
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

void BM_StartUpTables(benchmark::State& state) {
    CSVReader::TextLoader loader = CSVReader::FolderLoader(engine::Paths::DefaultAssetsDir());
    for (auto _ : state) {
        DataTable table(loader);
        try {
            table.LoadData();
        } catch (const DataError& e) {
            state.SkipWithError(e.what());
            return;
        }
        benchmark::DoNotOptimize(&table);
    }
}
BENCHMARK(BM_StartUpTables)->Unit(benchmark::kMillisecond);

// The first use of one chapter's wave script in a run: read, checked and kept.
void BM_GetChapterData(benchmark::State& state) {
    CSVReader::TextLoader loader = CSVReader::FolderLoader(engine::Paths::DefaultAssetsDir());
    for (auto _ : state) {
        state.PauseTiming();
        DataTable table(loader);
        try {
            table.LoadData();
        } catch (const DataError& e) {
            state.SkipWithError(e.what());
            return;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(&table.GetChapterData(5));
    }
}
BENCHMARK(BM_GetChapterData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
