// One 1/60 s frame of the enemy side of a crowded battle: 96 monsters and one boss of each skill
// walking the looping road (the bosses on their skill timers), every monster slowed and poisoned,
// and 24 shots of six behaviours (plain, splash, slow, poison, anti-air, laser) fired again as
// soon as they land.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/EnemyBossBase.h"
#include "battle/enemies/EnemyTank.h"
#include "battle/GameController.h"
#include "battle/shots/MyBullet.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/TankInfo.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "scenes/BulletTemplates.h"
#include "scenes/TankTemplates.h"
#include "scenes/EnemyTemplates.h"

namespace {

using engine::Vec2;

// Sets up a battle scene by hand, with road, tank grid, inventory, monsters and shots, and times
// one engine step of it. Kind describes the tanks whose shots EnemySide keeps in a fixed list;
// Fire sends off those that are ready, and the step after it moves the battle on. The setup swaps
// the shared SaveData inventory for its own and the destructor puts the old one back, so the steps
// must run while the EnemySide lives.
TankBaseData Kind(int index, BULLET_TYPE type, int splash = 0) {
    TankBaseData k;
    k.tankindex = index;
    k.tankName = "Bench Tank";
    k.bulletTypeA = type;
    k.tanktype = TANKTYPE::ENEMY_FLY;
    k.SplashRange = splash;
    k.Skill_First = 30;
    k.continuousTime = type == BULLET_TYPE::CONTINUOUS ? 1 : -1;
    k.during = 3.0f;
    k.fire_sound = "none";
    k.explosionSound = "-";
    return k;
}

struct EnemySide {
    engine::Engine eng;
    std::vector<EnemyTank*> units;
    std::vector<std::pair<MyBullet*, TankInfoPtr>> shots;
    // Taken before the constructor body runs, so it still holds the old inventory. The body swaps
    // in a new object instead of editing this one, which leaves it unchanged for the destructor.
    std::shared_ptr<InvenData> savedInven = SaveData::invenData;

    explicit EnemySide(const std::filesystem::path& dir) : eng(engine::EngineConfig{dir, dir, 3, true}) {
        engine::Scene& scene = eng.CreateScene("Bench");
        scene.Activate();
        EnemyTemplates::Register(eng.Res());
        BulletTemplates::Register(eng.Res());

        engine::SceneObject& canvas = scene.CreateRoot("MainCanvas");
        canvas.AddComponent<engine::Canvas>().SetScreenSpace(false);
        // Children of the canvas are placed in canvas units, 100 to a world unit: the road's
        // corner at -322 lies at -3.22.
        canvas.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
        engine::SceneObject& way = canvas.CreateChild("EnemyWay");
        // Starts in the middle of the top edge and runs left, down, right and up, so the last
        // point is the top right corner and the loop closes along the top edge.
        const std::array<Vec2, 5> points{{{0, 262}, {-322, 262}, {-322, -262}, {322, -262}, {322, 262}}};
        for (std::size_t i = 0; i < points.size(); ++i)
            way.CreateChild("Way_" + std::to_string(i)).GetTransform().SetLocalPosition(points[i]);
        canvas.CreateChild("WayStart").GetTransform().SetLocalPosition({0, 400});
        engine::SceneObject& area = canvas.CreateChild("TankArea");
        area.CreateChild("BulletArea");
        auto& grid = area.AddComponent<MyTankController>();
        TankTemplates::Configure(grid);
        grid.Init();
        engine::SceneObject& enemy = canvas.CreateChild("EnemyController");
        engine::SceneObject& container = enemy.CreateChild("EnemyParents");
        enemy.CreateChild("Trans_BossAttack");
        scene.CreateRoot("GameController").AddComponent<GameController>().InitCache();

        auto inven = std::make_shared<InvenData>();
        inven->tanklist.clear();
        inven->decklist[0].clear();
        for (int kind = 0; kind < 6; ++kind) {
            inven->tanklist[kind] = InvenTankData{kind, true, 1, 0, 0};
            inven->decklist[0].push_back(kind);
        }
        SaveData::invenData = inven;

        // Spread along the loop by starting them a few frames apart.
        for (int i = 0; i < 100; ++i) {
            MonsterData m;
            m.index = i % 25;
            m.Name = "slime";
            m.Hp = 1'000'000'000;
            m.BaseSpeed = 1.0f + 0.1f * static_cast<float>(i % 7);
            // Every fifth is a flyer: 20 of the first 96 and none of the bosses, whose i runs from
            // 96 to 99.
            m.bFlying = i % 5 == 0;
            std::string path = EnemyTemplates::MONSTER;
            if (i >= 96) {
                // The last four become the bosses: i = 96 gives index 1001 and skill 1, i = 99
                // gives 1004 and skill 4.
                m.index = 1000 + (i - 95);
                m.skillType = i - 95;
                m.skillCooltime = 7;
                m.targetCount_min = 1;
                m.targetCount_max = 2;
                m.param1 = 3;
                path = EnemyTemplates::BossPath(m.skillType);
            }
            engine::SceneObject* o = eng.Res().Instantiate(path, &container);
            EnemyTank* unit = o->GetComponent<EnemyTank>();
            unit->InitTank(nullptr);
            unit->SetTankData(m, 1, i >= 96 ? m.index - 1000 : 1);
            unit->bReady = true;
            units.push_back(unit);
            // With six frames after each start, the first monster has had 594 frames more than the
            // last when the loop ends.
            for (int f = 0; f < 6; ++f) eng.Step();
        }
        const std::array<TankBaseData, 6> kinds{Kind(0, BULLET_TYPE::NORMAL), Kind(1, BULLET_TYPE::NORMAL, 90),
                                                Kind(2, BULLET_TYPE::MOVE_DECREASE), Kind(3, BULLET_TYPE::CONTINUOUS),
                                                Kind(4, BULLET_TYPE::AIR_ADD, 60), Kind(5, BULLET_TYPE::SATELLITE)};
        int uniq = 1;
        for (int i = 0; i < 24; ++i) {
            engine::SceneObject& block = area.CreateChild("TankBlock_" + std::to_string(i));
            // Integer division picks the row, eight blocks to each: i = 13 gives x = -216 + 3 *
            // 108 = 108 and y = -108 + 108 = 0.
            block.GetTransform().SetLocalPosition({-216.0f + 108.0f * static_cast<float>(i % 5), -108.0f + 108.0f * static_cast<float>(i / 8)});
            MyBullet* bullet = grid.GetNextBullet();
            bullet->Owner().SetParent(&block, false);
            // The six kinds take turns, so each has four shots. The list shares ownership of the
            // TankInfo, which keeps it alive for every later firing.
            shots.emplace_back(bullet, std::make_shared<TankInfo>(kinds[static_cast<std::size_t>(i % 6)], uniq++));
        }
    }
    ~EnemySide() { SaveData::invenData = savedInven; }

    // A tank fires again as soon as its shot is back in the pool.
    void Fire() {
        for (auto& [bullet, tank] : shots) {
            // A shot still in flight is left alone, so no more than the 24 listed here are ever
            // under way.
            if (!bullet->isEnable()) continue;
            EnemyTank* target = units[static_cast<std::size_t>(engine::Random::Shared().Range(0, 96))];
            bullet->InitBullet();
            bullet->Shoot(&target->GetTransform(), 10, tank);
        }
    }
};

void BM_EnemySideFrame(benchmark::State& state) {
    // The library may call this function several times to settle the iteration count; each call
    // builds and settles a scene of its own.
    EnemySide side(std::filesystem::temp_directory_path() / "brasshold-bench-enemies");
    // Settle: every monster on the road, debuffs and shots under way.
    for (int i = 0; i < 600; ++i) {
        side.Fire();
        side.eng.Step();
    }
    for (auto _ : state) {
        side.Fire();
        side.eng.Step();
    }
    // The number set up, not a count of those still alive.
    state.counters["monsters"] = static_cast<double>(side.units.size());
}
BENCHMARK(BM_EnemySideFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
