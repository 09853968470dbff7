/*
 * Passes a component's requests on to the current engine: enabling, routines and destruction all
 * end there. Whether the owner is active in the hierarchy decides if a switch or a routine start
 * takes effect at once.
 */
#include "engine/Component.h"

#include "engine/Engine.h"

namespace engine {

Component::~Component() {
    MarkDead();
    // A component that was neither awoken nor given an update slot skips the engine, as does one
    // that outlives it.
    if (Engine::HasCurrent() && (awoken_ || updateSlot_ != static_cast<std::size_t>(-1)))
        Engine::Current().ForgetComponent(*this);
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so on an inactive object the switch is remembered without any
    // callback.
    if (!owner_ || !owner_->ActiveInHierarchy()) return;
    if (enabled)
        Engine::Current().ActivateComponent(*this);
    else
        Engine::Current().DeactivateComponent(*this, false);
}

RoutineId Component::StartRoutine(Routine routine) {
    // Like the object's callbacks, routines only run while the object is active.
    if (!owner_ || !owner_->ActiveInHierarchy()) return {};
    Engine& engine = Engine::Current();
    return engine.Routines().Start(std::move(routine), this, engine.Clock().frameCount);
}

void Component::StopRoutine(RoutineId& id) {
    if (id) Engine::Current().Routines().Stop(id);
    id = {};
}

void Component::StopAllRoutines() { Engine::Current().Routines().StopAllOf(this); }

bool Component::IsRoutineRunning(RoutineId id) const { return Engine::Current().Routines().IsRunning(id); }

void Component::Destroy() { Engine::Current().QueueDestroy(*this); }

}  // namespace engine
