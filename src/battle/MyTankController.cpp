#include "battle/MyTankController.h"

void MyTankController::InitCache() { instance = this; }
