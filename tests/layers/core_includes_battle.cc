// Must not build: the shared core sits below the battle and cannot see it.
#include "battle/GameController.h"
