// One frame of a busy battle-like screen at 540 x 960 with SDL's software renderer: a chapter
// ground, a grid of tiles with tanks, a road of walking monsters, flying bullets and effects, the
// HUD's buttons, icons and bars, and 50 texts (five of them counting every frame); and the real
// crowded frame of a chapter-3 battle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/BattleSession.h"
#include "battle/bots/GreedyBot.h"
#include "engine/Paths.h"
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/OffscreenCanvas.h"
#include "platform/SdlRenderer.h"

namespace {

using namespace engine;

const char* const kMonsters[] = {"slime", "beetle", "bat", "boar", "moth"};

SceneObject& Canvas(Scene& scene, const char* name, int order) {
    SceneObject& root = scene.CreateRoot(name);
    root.AddComponent<engine::Canvas>().SetSortOrder(order);
    root.GetTransform().SetLocalPosition({360, 640, 0});
    root.GetTransform().SetSize({720, 1280});
    return root;
}

Image& Picture(SceneObject& parent, Vec2 centre, Vec2 size, const std::string& sprite, Color color = Color::White()) {
    SceneObject& o = parent.CreateChild(sprite);
    o.GetTransform().SetLocalPosition({centre.x - 360, centre.y - 640, 0});
    o.GetTransform().SetSize(size);
    auto& image = o.AddComponent<Image>(AtlasSprite{"UI", sprite});
    image.SetColor(color);
    return image;
}

Text& Label(SceneObject& parent, Vec2 centre, const std::string& text, int size) {
    SceneObject& o = parent.CreateChild("Label");
    o.GetTransform().SetLocalPosition({centre.x - 360, centre.y - 640, 0});
    o.GetTransform().SetSize({200, 40});
    auto& label = o.AddComponent<Text>(text);
    label.SetFontSize(size);
    label.SetAlignment(Alignment::MiddleCenter);
    label.SetColor(Color::White());
    return label;
}

// Monsters walk (frames change), bullets fly and turn, counters count: the frame changes as a
// battle's does.
struct Motion : Component {
    std::vector<Image*> monsters;
    std::vector<Image*> bullets;
    std::vector<Text*> counters;
    int frame = 0;
    void Update() override {
        ++frame;
        for (std::size_t i = 0; i < monsters.size(); ++i) {
            Transform& t = monsters[i]->GetTransform();
            Vec3 p = t.LocalPosition();
            p.x = -330 + static_cast<float>((static_cast<int>(i) * 37 + frame * 2) % 660);
            t.SetLocalPosition(p);
            const std::string name = std::string("enemy_") + kMonsters[i % 5] + "_front_" + std::to_string(1 + (frame / 8 + i) % 3);
            monsters[i]->SetSprite({"Monsters_chapter1", name});
        }
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            Transform& t = bullets[i]->GetTransform();
            t.SetLocalEuler({0, 0, static_cast<float>((frame * 3 + static_cast<int>(i) * 17) % 360)});
        }
        for (std::size_t i = 0; i < counters.size(); ++i) counters[i]->SetText(std::to_string(frame * (i + 1)));
    }
};

void BM_RenderBusyFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "brasshold-bench-render";
    Engine eng{EngineConfig{dir, dir, 1, true}};
    Scene& scene = eng.CreateScene("Bench");
    scene.Activate();

    SceneObject& bg = Canvas(scene, "BgCanvas", 0);
    Picture(bg, {360, 640}, {720, 1280}, "bg_stage");
    SceneObject& main = Canvas(scene, "MainCanvas", 1);
    auto& motion = main.AddComponent<Motion>();
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col) {
            const Vec2 c{135.0f + col * 90.0f, 520.0f + row * 90.0f};
            Picture(main, c, {84, 84}, "tankblock");
            Picture(main, c, {80, 80}, "tank_" + std::to_string((row * 6 + col) % 14) + "_" + std::to_string(1 + (row + col) % 8));
        }
    for (int i = 0; i < 150; ++i) {
        const float y = (i % 2) ? 420.0f : 1010.0f;
        motion.monsters.push_back(&Picture(main, {0, y + static_cast<float>(i % 5) * 4}, {64, 64}, "enemy_slime_front_1"));
    }
    for (int i = 0; i < 100; ++i)
        motion.bullets.push_back(&Picture(main, {100.0f + static_cast<float>(i * 53 % 520), 450.0f + static_cast<float>(i * 31 % 520)},
                                          {44, 44}, "bullet_" + std::to_string(i % 14)));
    for (const char* fx : {"mine", "mine", "jelly", "rock", "barrier", "range_circle", "targetimage"})
        Picture(main, {200.0f + static_cast<float>(std::string(fx).size() * 40), 700}, {90, 90}, fx);
    // The wind tank's tall tornado and two laser beams across the grid, as a battle draws them.
    Picture(main, {560, 1000}, {84, 140}, "tornado_2");
    for (int i = 0; i < 2; ++i) Picture(main, {250.0f + i * 200.0f, 760}, {36, 480}, "laser_beam");

    SceneObject& ui = Canvas(scene, "UICanvas", 3);
    Picture(ui, {360, 1230}, {720, 100}, "popup_frame", Color{0.15f, 0.18f, 0.25f, 0.9f});
    for (int i = 0; i < 4; ++i) Picture(ui, {110.0f + i * 166.0f, 90}, {150, 90}, i % 2 ? "common_button_blue_square2" : "common_button_red_square2");
    for (int i = 0; i < 6; ++i) Picture(ui, {60.0f + i * 120.0f, 1230}, {50, 50}, i % 2 ? "common_icon_gold" : "common_icon_gem");
    Image& hp = Picture(ui, {360, 1160}, {600, 24}, "bar_fill", Color{0.9f, 0.3f, 0.3f, 1});
    hp.SetFillMethod(Image::FillMethod::Horizontal);
    hp.SetFillAmount(0.6f);
    const char* words[] = {"웨이브", "SP", "골드", "강화", "Wave", "소환", "판매", "x2"};
    for (int i = 0; i < 45; ++i) Label(ui, {80.0f + (i % 5) * 140.0f, 160.0f + (i / 5) * 40.0f}, std::string(words[i % 8]) + " " + std::to_string(i), 22);
    for (int i = 0; i < 5; ++i) motion.counters.push_back(&Label(ui, {80.0f + i * 140.0f, 1190}, "0", 26));

    platform::OffscreenCanvas target(540, 960);
    if (!target.Ok()) {
        state.SkipWithError(target.Error().c_str());
        return;
    }
    platform::SdlRenderer renderer(target.Renderer());
    eng.SetRenderer(&renderer);
    for (int i = 0; i < 30; ++i) eng.Step();  // every walk frame and counter size painted once
    eng.SetRenderer(nullptr);
    std::size_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng.Step();
        state.ResumeTiming();
        renderer.Draw(eng);
        items = renderer.LastStats().items;
    }
    state.counters["drawn"] = static_cast<double>(items);
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

// The real crowded frame: chapter 3 played by the greedy bot for two minutes (about 70 monsters,
// damage numbers, sparks, the HUD), then drawn frame after frame as the battle goes on.
void BM_RenderCrowdedBattle(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "brasshold-bench-render";
    std::filesystem::remove_all(data);
    BattleSetup setup;
    setup.chapterIndex = 2;
    setup.seed = 2;
    setup.dataDir = data;
    setup.assetsDir = engine::Paths::DefaultAssetsDir();  // $BRASSHOLD_ASSETS, or "assets" next to the program
    BattleSession session(setup);
    std::string error;
    if (!session.Start(std::make_unique<GreedyBot>(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    session.Step(7200);
    platform::OffscreenCanvas target(540, 960);
    if (!target.Ok()) {
        state.SkipWithError(target.Error().c_str());
        return;
    }
    engine::Engine& eng = session.Engine();
    platform::SdlRenderer renderer(target.Renderer());
    for (int i = 0; i < 30; ++i) {
        session.Step();
        renderer.Draw(eng);  // the pictures of the frame painted once
    }
    std::size_t items = 0, painted = 0, texts = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.Step();
        state.ResumeTiming();
        renderer.Draw(eng);
        items = renderer.LastStats().items;
        painted += renderer.LastStats().spritesPainted;
        texts += renderer.LastStats().textsRendered;
        ++frames;
    }
    state.counters["drawn"] = static_cast<double>(items);
    // Per frame: pictures painted anew (sizes not met before) and texts laid out anew.
    state.counters["painted"] = frames ? static_cast<double>(painted) / static_cast<double>(frames) : 0.0;
    state.counters["texts"] = frames ? static_cast<double>(texts) / static_cast<double>(frames) : 0.0;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_RenderCrowdedBattle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
