#include "battle/MainScene.h"

#include "battle/popups/BattleEndPopups.h"
#include "battle/GameController.h"
#include "shell/SceneController.h"

void MainScene::Awake() { StartRoutine(Loading()); }

engine::Routine MainScene::Loading() {
    SceneController* scenes = SceneController::Instance();
    scenes->Loading(true, 1.0f);
    scenes->Loading(false, 1.0f);
    // The battle starts when its controller wakes up; its end goes through the battle's popups.
    if (gameController) {
        gameController->SetActive(true);
        if (auto* game = gameController->GetComponent<GameController>()) BattleEndPopups::Wire(*game);
    }
    co_return;
}
