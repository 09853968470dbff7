/*
 * Wires the game's content into the engine at startup: scene names are tied to their build
 * functions, template groups are added to the engine's resources, and the shop's grant function is
 * plugged into the purchase controller. RegisterAll is meant to run once, since repeated template
 * paths throw. The camera helper is separate and works on one scene at a time.
 */
#include "scenes/GameScenes.h"

#include "engine/Engine.h"
#include "engine/PostProcessVolume.h"
#include "engine/SceneManager.h"
#include "engine/ui/Camera.h"
#include "lobby/shop/ShopProducts.h"
#include "online/IAPController.h"
#include "scenes/AdVideoTemplate.h"
#include "scenes/BattlePopupTemplates.h"
#include "scenes/IntroSceneBuilder.h"
#include "scenes/InvenTemplates.h"
#include "scenes/LobbyPopupTemplates.h"
#include "scenes/MainSceneBuilder.h"
#include "scenes/PopupTemplates.h"
#include "scenes/RewardPopupTemplates.h"
#include "scenes/ShopTemplates.h"
#include "scenes/WorldSceneBuilder.h"

void GameScenes::RegisterAll(engine::Engine& engine) {
    engine::SceneManager& scenes = engine.Scenes();
    scenes.Register("IntroScene", &IntroSceneBuilder::Build);
    scenes.Register("WorldScene", &WorldSceneBuilder::Build);
    scenes.Register("MainScene", &MainSceneBuilder::Build);
    RegisterPopupTemplates(engine.Res());
    RegisterAdVideoTemplate(engine.Res());
    RegisterBattlePopupTemplates(engine.Res());
    InvenTemplates::Register(engine.Res());
    RegisterLobbyPopupTemplates(engine.Res());
    RegisterShopTemplates(engine.Res());
    RegisterRewardPopupTemplates(engine.Res());
    // A static hook: the purchase controller reaches the shop's granting code through this
    // pointer, without having to name the shop itself.
    IAPController::productGrant = &ShopProducts::Grant;
}

void GameScenes::AddMainCamera(engine::Scene& scene) {
    auto camera = engine::SceneObject::Create("Main Camera");
    camera->GetTransform().SetLocalPosition(engine::Camera::kDefaultPosition);
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::PostProcessVolume>().colorGrading = engine::ColorGradingSettings{};
    // Ownership moves to the scene here; the local pointer is empty afterwards.
    scene.AddRoot(std::move(camera));
}
