#include "lobby/WorldUIController.h"

void WorldUIController::InitCache() { instance = this; }
