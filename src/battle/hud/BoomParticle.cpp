/*
 * A replayable one-shot effect: Play shows the object first, as its hide routine needs an active
 * component, and replaces the earlier hide routine so that an old wait cannot cut off the new run.
 */
#include "battle/hud/BoomParticle.h"

#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"

void BoomParticle::Awake() {
    if (!_particle) _particle = Owner().GetComponentInChildren<engine::ParticleSystem>(true);
}

void BoomParticle::Play() {
    Owner().SetActive(true);
    if (!IsActiveAndEnabled()) return;
    if (_particle) {
        _particle->Stop(true);
        _particle->Play();
    }
    StopRoutine(_coHide);
    _coHide = StartRoutine(CoHideWhenStopped());
}

void BoomParticle::Stop() {
    if (_particle) _particle->Stop();
}

// Without a particle system this is true, so Play hides the object a frame later.
bool BoomParticle::isStopped() const { return !_particle || _particle->IsStopped(); }

engine::Routine BoomParticle::CoHideWhenStopped() {
    co_await engine::NextFrame{};
    while (!isStopped()) co_await engine::NextFrame{};
    Owner().SetActive(false);
}
