/*
 * Registers the shared hit effect controller and answers how many effects are pooled per tank
 * kind.
 */
#include "battle/EffectController.h"

#include "battle/BoomParticle.h"

void EffectController::Init() { BaseController::Init(); }
void EffectController::InitCache() { instance = this; }
engine::Routine EffectController::ResetGame() { co_return; }
void EffectController::EnemyTankAttacked(engine::Transform*, int) {}
BoomParticle* EffectController::GetEffect(int) { return nullptr; }
// Looks up with find, so an unknown kind gives 0 and adds no entry.
int EffectController::EffectCount(int tankIndex) const {
    auto it = _dic_BoomEffect.find(tankIndex);
    return it == _dic_BoomEffect.end() ? 0 : static_cast<int>(it->second.size());
}
