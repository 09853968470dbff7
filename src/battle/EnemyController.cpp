#include "battle/EnemyController.h"

void EnemyController::InitCache() { instance = this; }
