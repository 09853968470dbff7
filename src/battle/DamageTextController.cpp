#include "battle/DamageTextController.h"

void DamageTextController::InitCache() { instance = this; }
