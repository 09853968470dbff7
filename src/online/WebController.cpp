#include "online/WebController.h"

#include "engine/Engine.h"

void WebController::Awake() {
    instance = this;
    engine::Engine::Current().MarkSurvive(Owner());
}
