/*
 * PlayShake returns at once, and the shake routine completes without waiting.
 */
#include "battle/CameraShake.h"

void CameraShake::PlayShake() {}
engine::Routine CameraShake::CoStartShake() { co_return; }
