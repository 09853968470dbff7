/*
 * Hooks for one damage number, whose end-time routine completes without waiting.
 */
#include "battle/DamageText.h"

#include "engine/Animator.h"
#include "engine/ui/Text.h"

void DamageText::InitCache() {}
void DamageText::InitDamageAndPlay(int) {}
engine::Routine DamageText::CheckEndTime() { co_return; }
