#include "online/IAPController.h"

void IAPController::Awake() { instance = this; }
