// Saving the three player records through the local SQLite back-end: 1,000 saves, each writing the
// base, inventory and shop rows and then running one frame's answers. Target: 10,000 saves a second
// with a new row per record and save, as the game's tables keep them. Rates are wall-clock: the
// disk writes are part of the cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../tests/TempFolder.h"
#include "engine/Dispatcher.h"
#include "backend/BackendDatabase.h"
#include "backend/LocalBackend.h"

namespace {

constexpr const char* kTables[] = {"basedata", "invendata", "shopdata"};

// Record texts of a mid-game player, about the size the game stores.
std::string RecordText(const char* table, int save) {
    std::string text = std::string("{\"table\":\"") + table + "\",\"save\":" + std::to_string(save) + ",\"pad\":\"";
    text.append(table[0] == 'b' ? 900 : 600, 'x');
    return text + "\"}";
}

struct BenchBackend {
    TempFolder dir{std::filesystem::temp_directory_path(), "brasshold-bench"};
    engine::Dispatcher dispatcher;
    std::unique_ptr<LocalBackend> backend;
    int failures = 0;

    BenchBackend() {
        LocalBackendOptions options;
        options.passwordIterations = 1000;
        backend = std::make_unique<LocalBackend>(dispatcher, BackendDatabase::FileIn(dir.Path()), options);
        if (!backend->Initialize().IsSuccess()) throw std::runtime_error("back-end did not open");
        backend->CustomSignUp("bench", "bench-password", Check());
        for (const char* table : kTables) backend->Insert(table, BackendParam().Add("data", RecordText(table, 0)), Check());
        dispatcher.RunDue();
    }
    BackendCallback Check() {
        return [this](const BackendResult& r) { failures += r.IsSuccess() ? 0 : 1; };
    }
};

// One iteration is one save: `write` sends the save's rows, then the frame's answers run.
template <typename Write>
void RunSaves(benchmark::State& state, Write write) {
    BenchBackend b;
    int save = 0;
    for (auto _ : state) {
        write(b, ++save);
        b.dispatcher.RunDue();
    }
    state.counters["saves_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (b.failures) state.SkipWithError("a save failed");
}

BackendParam Record(const char* table, int save) { return BackendParam().Add("data", RecordText(table, save)); }

// The three record rows updated in place.
void BM_SaveByUpdate(benchmark::State& state) {
    RunSaves(state, [](BenchBackend& b, int save) {
        for (const char* table : kTables) b.backend->UpdateMyRow(table, "", Record(table, save), b.Check());
    });
}
BENCHMARK(BM_SaveByUpdate)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A new row per record and save, as the game's tables keep them, each row in a transaction of its own.
void BM_SaveByInsert(benchmark::State& state) {
    RunSaves(state, [](BenchBackend& b, int save) {
        for (const char* table : kTables) b.backend->Insert(table, Record(table, save), b.Check());
    });
}
BENCHMARK(BM_SaveByInsert)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same rows as one batch in one transaction, as the game saves.
void BM_SaveByBatch(benchmark::State& state) {
    RunSaves(state, [](BenchBackend& b, int save) {
        std::vector<BackendInsert> rows;
        for (const char* table : kTables) rows.push_back({table, Record(table, save)});
        b.backend->InsertBatch(rows, b.Check());
    });
}
BENCHMARK(BM_SaveByBatch)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
