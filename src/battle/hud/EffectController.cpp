/*
 * Plays a hit effect at a bullet's position, reusing effects per tank kind. EnemyTankAttacked asks
 * GetEffect for an effect whose particles have stopped, or for a new one made from the kind's
 * template, then moves and plays it. The pool has no flag of its own: BoomParticle's stopped state
 * is what marks an effect as free.
 */
#include "battle/hud/EffectController.h"

#include "battle/hud/BoomParticle.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"

void EffectController::Init() {
    BaseController::Init();
    StartRoutine(ResetGame());
}

void EffectController::InitCache() {
    instance = this;
    _dic_BoomEffect.clear();
    engine::SceneObject* tankCanvas = engine::Engine::Current().FindObject("MainCanvas");
    engine::SceneObject* enemy = tankCanvas ? tankCanvas->FindChild("EnemyController") : nullptr;
    // If the scene lacks this object, new effects are parented to the controller itself.
    _boomEffectParent = enemy ? enemy->FindChild("BoomEffectParent") : nullptr;
}

engine::Routine EffectController::ResetGame() { co_await engine::NextFrame{}; }

void EffectController::EnemyTankAttacked(engine::Transform* trans_bullet, int tankIndex) {
    if (tankIndex == kNoEffectKind || !trans_bullet) return;
    BoomParticle* effect = GetEffect(tankIndex);
    if (!effect) return;
    // Moved before Play, so the particles start at the hit and not where the effect was last used.
    effect->Owner().GetTransform().SetPosition(trans_bullet->Position());
    effect->Play();
}

BoomParticle* EffectController::GetEffect(int tankIndex) {
    auto& list = _dic_BoomEffect[tankIndex];
    // Destroyed effects are dropped first, because the loop below dereferences each entry.
    std::erase_if(list, [](const engine::Ref<BoomParticle>& e) { return !e; });
    for (auto& e : list)
        if (e->isStopped()) return e.Get();
    // A kind without a template (or outside the array) shows nothing rather than failing a hit.
    if (tankIndex < 0 || tankIndex >= static_cast<int>(boomEffect.size()) || boomEffect[tankIndex].empty()) return nullptr;
    engine::SceneObject* parent = _boomEffectParent ? _boomEffectParent.Get() : &Owner();
    engine::SceneObject* made = engine::Engine::Current().Res().Instantiate(boomEffect[tankIndex], parent);
    if (!made) return nullptr;
    made->GetTransform().SetLocalScale({10, 10, 10});
    BoomParticle* boom = made->GetComponent<BoomParticle>();
    if (!boom) boom = &made->AddComponent<BoomParticle>();
    list.emplace_back(boom);
    return boom;
}

int EffectController::EffectCount(int tankIndex) const {
    // Looked up with find, so asking about an unused kind adds no empty list.
    auto it = _dic_BoomEffect.find(tankIndex);
    return it == _dic_BoomEffect.end() ? 0 : static_cast<int>(it->second.size());
}
