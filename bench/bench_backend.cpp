// Saving the three player records through the local SQLite back-end: 1,000 saves, each writing the
// base, inventory and shop rows and then running one frame's answers. Target: 2,000 saves a second.
// Rates are wall-clock: the disk writes are part of the cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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
    std::filesystem::path dir;
    engine::Dispatcher dispatcher;
    std::unique_ptr<LocalBackend> backend;
    int failures = 0;

    BenchBackend() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brasshold-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        LocalBackendOptions options;
        options.passwordIterations = 1000;
        backend = std::make_unique<LocalBackend>(dispatcher, BackendDatabase::FileIn(dir), options);
        if (!backend->Initialize().IsSuccess()) throw std::runtime_error("back-end did not open");
        backend->CustomSignUp("bench", "bench-password", Check());
        for (const char* table : kTables) backend->Insert(table, BackendParam().Add("data", RecordText(table, 0)), Check());
        dispatcher.RunDue();
    }
    ~BenchBackend() {
        backend.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    BackendCallback Check() {
        return [this](const BackendResult& r) { failures += r.IsSuccess() ? 0 : 1; };
    }
};

// One iteration is one save: `write` sends each record row, then the frame's answers run.
template <typename Write>
void RunSaves(benchmark::State& state, Write write) {
    BenchBackend b;
    int save = 0;
    for (auto _ : state) {
        ++save;
        for (const char* table : kTables) write(b, table, BackendParam().Add("data", RecordText(table, save)));
        b.dispatcher.RunDue();
    }
    state.counters["saves_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (b.failures) state.SkipWithError("a save failed");
}

// The three record rows updated in place.
void BM_SaveByUpdate(benchmark::State& state) {
    RunSaves(state, [](BenchBackend& b, const char* table, const BackendParam& p) {
        b.backend->UpdateMyRow(table, "", p, b.Check());
    });
}
BENCHMARK(BM_SaveByUpdate)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same save as the game's tables keep it: a new row per record and save, read back newest first.
void BM_SaveByInsert(benchmark::State& state) {
    RunSaves(state, [](BenchBackend& b, const char* table, const BackendParam& p) {
        b.backend->Insert(table, p, b.Check());
    });
}
BENCHMARK(BM_SaveByInsert)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// The game's save: the three rows in one batch, one transaction.
void BM_SaveByBatch(benchmark::State& state) {
    BenchBackend b;
    int save = 0;
    for (auto _ : state) {
        ++save;
        std::vector<BackendInsert> rows;
        for (const char* table : kTables) rows.push_back({table, BackendParam().Add("data", RecordText(table, save))});
        b.backend->InsertBatch(rows, b.Check());
        b.dispatcher.RunDue();
    }
    state.counters["saves_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (b.failures) state.SkipWithError("a save failed");
}
BENCHMARK(BM_SaveByBatch)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
