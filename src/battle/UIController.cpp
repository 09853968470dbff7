#include "battle/UIController.h"

void UIController::InitCache() { instance = this; }
