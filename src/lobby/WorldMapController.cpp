#include "lobby/WorldMapController.h"

void WorldMapController::Awake() { instance = this; }

void WorldMapController::InitCache() {}
