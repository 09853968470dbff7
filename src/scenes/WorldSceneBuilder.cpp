#include "scenes/WorldSceneBuilder.h"

#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "lobby/WorldMapController.h"
#include "lobby/WorldScene.h"
#include "lobby/WorldUIController.h"
#include "scenes/GameScenes.h"
#include "scenes/UiFactory.h"
#include "core/ConstValue.h"

using namespace engine;

void WorldSceneBuilder::Build(Scene& scene) {
    GameScenes::AddMainCamera(scene);
    auto canvas = UiFactory::Canvas("WorldCanvas", static_cast<int>(ConstValue::SORTLAYER_ORDER::UICanvas));
    UiFactory::Panel(*canvas, "Background", {0, 0}, {720, 1280}, "world_bg", Color{0.16f, 0.24f, 0.2f, 1});
    canvas->AddComponent<WorldUIController>();
    scene.AddRoot(std::move(canvas));
    scene.CreateRoot("WorldMapController").AddComponent<WorldMapController>();
    scene.CreateRoot("WorldScene").AddComponent<WorldScene>();
}
