/*
 * Sets the frame rate and sleep mode on waking, then runs a routine that ties the enter button to
 * the scene change before it initialises the main controller; either reference may be unset.
 */
#include "shell/IntroScene.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "shell/MainController.h"
#include "shell/SceneController.h"

void IntroScene::Awake() {
    engine::Application& app = engine::Engine::Current().App();
    app.SetNeverSleep(true);
    app.SetTargetFrameRate(60);
    StartRoutine(Loading());
}

engine::Routine IntroScene::Loading() {
    if (enterButton) {
        enterButton->onClick.AddListener(
            [] { SceneController::Instance()->MoveScene(ConstValue::SCENENAME::WorldScene); });
    }
    if (mainController) mainController->Init();
    co_return;
}
