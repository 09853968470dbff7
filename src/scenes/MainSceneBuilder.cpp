#include "scenes/MainSceneBuilder.h"

#include "battle/DamageTextController.h"
#include "battle/EffectController.h"
#include "battle/EnemyController.h"
#include "battle/GameController.h"
#include "battle/MyTankController.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "scenes/GameScenes.h"
#include "scenes/UiFactory.h"
#include "shell/ConstValue.h"
#include "shell/MainScene.h"

using namespace engine;
using Layer = ConstValue::SORTLAYER_ORDER;

void MainSceneBuilder::Build(Scene& scene) {
    GameScenes::AddMainCamera(scene);

    auto bg = UiFactory::Canvas("BgCanvas", static_cast<int>(Layer::BgCanvas));
    UiFactory::Panel(*bg, "Background", {0, 0}, {720, 1280}, "bg_stage", Color{0.22f, 0.3f, 0.24f, 1});
    scene.AddRoot(std::move(bg));

    auto tankCanvas = UiFactory::Canvas("MainCanvas", static_cast<int>(Layer::MainCanvas));
    tankCanvas->CreateChild("TankArea").AddComponent<MyTankController>();
    tankCanvas->CreateChild("EnemyController").AddComponent<EnemyController>();
    tankCanvas->CreateChild("EnemyWay");
    tankCanvas->CreateChild("WayStart");
    scene.AddRoot(std::move(tankCanvas));

    auto damage = UiFactory::Canvas("DamageTextCanvas", static_cast<int>(Layer::DamageTextCanvas));
    damage->AddComponent<DamageTextController>();
    scene.AddRoot(std::move(damage));

    auto ui = UiFactory::Canvas("UICanvas", static_cast<int>(Layer::UICanvas));
    ui->CreateChild("UIPanel");
    scene.AddRoot(std::move(ui));
    scene.AddRoot(UiFactory::Canvas("TankDragCanvas", static_cast<int>(Layer::TankDragCanvas)));

    scene.CreateRoot("EffectController").AddComponent<EffectController>();
    scene.CreateRoot("TimeController");

    auto game = SceneObject::Create("GameController");
    game->SetActive(false);  // woken by the scene entry once the loading screen is closed
    game->AddComponent<GameController>();
    SceneObject& gameRef = scene.AddRoot(std::move(game));
    scene.CreateRoot("MainScene").AddComponent<MainScene>().gameController = &gameRef;
}
