#pragma once
// Turns the object it sits on once every `playtime` seconds about the view axis, from the start of
// a turn whenever it is enabled.
#include "engine/Component.h"

class RotationObjAni : public engine::Component {
public:
    float playtime = 10.0f;

protected:
    void OnEnable() override;

private:
    engine::Routine CoRotate();

    engine::RoutineId _co;
};
