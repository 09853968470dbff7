#include "battle/hud/CameraShake.h"

#include "engine/Random.h"
#include "engine/SceneObject.h"

void CameraShake::PlayShake() {
    engine::Transform& t = GetTransform();
    // A shake that is still running is first put back at rest, so a second shake never starts
    // from a jolted position. A flag, not the zero position, tells whether a rest is known: a panel
    // that rests at the origin must come back too.
    if (_hasRest) t.SetLocalPosition(initialPosition);
    initialPosition = t.LocalPosition();
    _hasRest = true;
    ShakeTime = 1;
    StopRoutine(_coStartShake);
    _coStartShake = StartRoutine(CoStartShake());
}

engine::Routine CameraShake::CoStartShake() {
    engine::Transform& t = GetTransform();
    while (ShakeTime > 0) {
        co_await engine::Seconds{0.1};
        ShakeTime -= 0.1f;
        t.SetLocalPosition(initialPosition + engine::Random::Shared().InsideUnitSphere() * ShakeAmount);
    }
    t.SetLocalPosition(initialPosition);
}

void CameraShake::OnDisable() {
    // A shake cut short by hiding the object leaves it at rest, not jolted.
    if (_hasRest && IsRoutineRunning(_coStartShake)) GetTransform().SetLocalPosition(initialPosition);
}
