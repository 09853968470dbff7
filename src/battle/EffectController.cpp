#include "battle/EffectController.h"

void EffectController::InitCache() { instance = this; }
