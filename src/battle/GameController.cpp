#include "battle/GameController.h"

void GameController::Awake() { instance = this; }

void GameController::InitCache() {}
