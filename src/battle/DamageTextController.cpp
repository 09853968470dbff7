/*
 * Registers itself as the shared instance of the battle's damage number controller. Its ResetGame
 * completes without waiting, so a battle reset goes straight on.
 */
#include "battle/DamageTextController.h"

#include "battle/DamageText.h"

void DamageTextController::Init() { BaseController::Init(); }
void DamageTextController::InitCache() { instance = this; }
engine::Routine DamageTextController::ResetGame() { co_return; }
void DamageTextController::ShowDamageText(engine::Transform*, int) {}
void DamageTextController::DamageTextFinishAnim(DamageText*) {}
engine::Routine DamageTextController::CoPlaceText(engine::Ref<DamageText>, int) { co_return; }
