#include "online/LoginController.h"

#include "engine/Engine.h"

void LoginController::Awake() {
    instance = this;
    engine::Engine::Current().MarkSurvive(Owner());
}
