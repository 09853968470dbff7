/*
 * Adds up frame time as a fraction of a turn in an endless routine, which each enable replaces
 * with a new one.
 */
#include "ui/RotationObjAni.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"

void RotationObjAni::OnEnable() {
    StopRoutine(_co);
    _co = StartRoutine(CoRotate());
}

engine::Routine RotationObjAni::CoRotate() {
    while (true) {
        double t = 0;
        while (t < 1.0) {
            // The floor of 0.0001 seconds keeps a playtime of zero or less from dividing by zero
            // or turning backwards.
            t += engine::Time::DeltaTime() / std::max(static_cast<double>(playtime), 1e-4);
            GetTransform().SetWorldRotationZ(360.0f * static_cast<float>(std::min(t, 1.0)));
            co_await engine::NextFrame{};
        }
    }
}
