#pragma once
// A positional shake of a panel or the background: about one second of ten jolts around its rest
// position, restarted (from rest) by a second shake.
#include "engine/Component.h"
#include "engine/Math.h"

class CameraShake : public engine::Component {
public:
    float ShakeAmount = 1.8f;
    float ShakeTime = 0;
    engine::Vec3 initialPosition{0, 0, 0};

    void PlayShake();
    bool IsShaking() const { return IsRoutineRunning(_coStartShake); }

protected:
    void OnDisable() override;

private:
    engine::Routine CoStartShake();
    engine::RoutineId _coStartShake;
    bool _hasRest = false;
};
