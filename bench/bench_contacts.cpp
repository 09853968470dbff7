// One trigger contact pass over a battle-sized field: half the colliders move every frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/CapsuleCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/SceneObject.h"

using namespace engine;

namespace {

// Scatters circles, boxes and capsules at random and times the physics over them. The objects
// count trigger entries in one total that Field owns and each Counter points to, so `hits` must be
// set before the first contact pass and a Field must stay where it was built. The contact
// benchmark moves half the field and then times the pass alone; the range benchmark repeats one
// query on a field at rest.
struct Counter : Component {
    std::int64_t* hits = nullptr;
    void OnTriggerEnter(Collider2D&) override { ++*hits; }
};

struct Field {
    Engine engine;
    std::vector<Transform*> movers;
    std::vector<Vec2> velocity;
    std::int64_t hits = 0;
    float width, height;

    // n colliders on the 7.2 x 12.8 battle canvas, the area grown with n so density stays the same.
    explicit Field(int n)
        : engine(EngineConfig{std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path(), 1, true}) {
        // Both sides grow by the root, so the area grows with n: 1,200 colliders give a factor of
        // 2 and a field of 14.4 x 25.6, four times the area.
        const float grow = std::sqrt(n / 300.0f);
        width = 7.2f * grow;
        height = 12.8f * grow;
        Scene& scene = engine.CreateScene("Bench");
        scene.Activate();
        SceneObject& area = scene.CreateRoot("Area");  // colliders sit one level down, as in a battle
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(0, width), y(0, height), size(0.1f, 0.5f), ang(0, 360), speed(-0.05f, 0.05f);
        for (int i = 0; i < n; ++i) {
            SceneObject& o = area.CreateChild("C");
            // Braced lists are evaluated left to right, so the fixed seed keeps giving the same
            // layout; as plain call arguments the draws could change places.
            o.GetTransform().SetLocalPosition({x(rng), y(rng), 0});
            o.GetTransform().SetLocalEuler({0, 0, i % 4 == 0 ? ang(rng) : 0.0f});
            o.AddComponent<Counter>().hits = &hits;
            switch (i % 3) {
                case 0: o.AddComponent<CircleCollider2D>(size(rng) * 0.5f); break;
                case 1: o.AddComponent<BoxCollider2D>(Vec2{size(rng), size(rng)}); break;
                default: o.AddComponent<CapsuleCollider2D>(Vec2{size(rng) * 0.5f, size(rng)}); break;
            }
            if (i % 2 == 0) {
                movers.push_back(&o.GetTransform());
                velocity.push_back({speed(rng), speed(rng)});
            }
        }
        engine.Physics().ContactPass();
    }

    void Move() {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            Vec3 p = movers[i]->LocalPosition() + Vec3{velocity[i].x, velocity[i].y, 0};
            // One shift is enough, since a step is at most 0.05: with a width of 7.2, 7.23 becomes
            // 0.03 and -0.02 becomes 7.18.
            p.x += p.x < 0 ? width : p.x >= width ? -width : 0;  // wrap round the field
            p.y += p.y < 0 ? height : p.y >= height ? -height : 0;
            movers[i]->SetLocalPosition(p);
        }
    }
};

void BM_ContactPass(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    Physics2D& physics = field.engine.Physics();
    for (auto _ : state) {
        field.Move();  // the game's own work, outside the timed pass
        const auto start = std::chrono::steady_clock::now();
        physics.ContactPass();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // A contact is entered on both of its colliders, hence the half; kAvgIterations then divides
    // by the passes run.
    state.counters["contacts/pass"] = benchmark::Counter(static_cast<double>(field.hits) / 2, benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContactPass)->Arg(300)->Arg(1000)->Arg(3000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity();

// A tank's range search: one circle query over the whole field.
void BM_OverlapCircle(benchmark::State& state) {
    Field field(300);
    Physics2D& physics = field.engine.Physics();
    std::size_t found = 0;
    for (auto _ : state) {
        // With 300 colliders the growth factor is 1, so this centre is the middle of the 7.2 x
        // 12.8 field.
        auto hits = physics.OverlapCircleAll({3.6f, 6.4f}, 1.5f);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapCircle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
