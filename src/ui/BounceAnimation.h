#pragma once
// A looping hop of the object it sits on, restarted from its resting place whenever it is enabled.
// Type 0 hops 100 units in 0.9 s every rePlayTime seconds; any other type bobs moveY units with a
// period of rePlayTime.
#include "engine/Component.h"
#include "engine/Math.h"

class BounceAnimation : public engine::Component {
public:
    static constexpr float kHopHeight = 100.0f;
    static constexpr float kHopPhase = 0.45f;  // seconds up, and again down

    int type = 0;
    float moveY = 100.0f;
    float rePlayTime = 0.0f;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine CoBounce();
    // Moves from offset `from` to `to` over `seconds`, ending on the first frame that starts past it.
    engine::Routine CoMove(float from, float to, float seconds);
    void Place(float offset);

    float _delay = 0.0f;
    engine::Vec3 _start;
    engine::RoutineId _co;
};
