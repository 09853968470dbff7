#pragma once
// A wrapper around one particle system: plays it with its object shown and hides the object once
// the particles have stopped.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ParticleSystem;
}

class BoomParticle : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> _particle;

    void Play();
    void Stop();
    bool isStopped() const;

protected:
    void Awake() override;

private:
    engine::Routine CoHideWhenStopped();
    engine::RoutineId _coHide;
};
