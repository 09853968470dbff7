/*
 * Tells whether a particle effect has stopped; without a particle system it counts as stopped.
 */
#include "battle/BoomParticle.h"

#include "engine/ParticleSystem.h"

void BoomParticle::Awake() {}
void BoomParticle::Play() {}
void BoomParticle::Stop() {}
bool BoomParticle::isStopped() const { return !_particle || _particle->IsStopped(); }
engine::Routine BoomParticle::CoHideWhenStopped() { co_return; }
