#include "lobby/WorldScene.h"

#include "shell/SceneController.h"

void WorldScene::Awake() { StartRoutine(Loading()); }

engine::Routine WorldScene::Loading() {
    SceneController::Instance()->Loading(false, 1.0f);
    co_return;
}
