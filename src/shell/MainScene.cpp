#include "shell/MainScene.h"

#include "shell/SceneController.h"

void MainScene::Awake() { StartRoutine(Loading()); }

engine::Routine MainScene::Loading() {
    SceneController* scenes = SceneController::Instance();
    scenes->Loading(true, 1.0f);
    scenes->Loading(false, 1.0f);
    // The battle starts when its controller wakes up.
    if (gameController) gameController->SetActive(true);
    co_return;
}
