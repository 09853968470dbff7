#include "shell/MainController.h"

#include "engine/Engine.h"

void MainController::Init() {
    BaseController::Init();
    engine::Engine::Current().MarkSurvive(Owner());
}

void MainController::InitCache() {
    instance = this;
}

void MainController::Update() {}
