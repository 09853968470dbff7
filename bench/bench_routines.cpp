// One frame of 10,000 routines waiting on their timers.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace {

// Starts many endless routines that each wait 1,000 seconds at a time, then times engine steps
// over them, so that the cost measured is chiefly that of waiting, not of waking.
struct Waiter : engine::Component {
    engine::Routine Loop() {
        for (;;) co_await engine::Seconds{1000.0};
    }
};

void BM_FrameOfWaitingRoutines(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "brasshold-bench-routines";
    engine::Engine eng{engine::EngineConfig{dir, dir, 1, true}};
    auto& scene = eng.CreateScene("Bench");
    scene.Activate();
    auto& w = scene.CreateRoot("Waiters").AddComponent<Waiter>();
    for (int i = 0; i < state.range(0); ++i) w.StartRoutine(w.Loop());
    for (auto _ : state) eng.Step();
    // Counts one item per routine and frame: 100 steps of 10,000 routines are a million items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
