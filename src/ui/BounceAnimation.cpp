#include "ui/BounceAnimation.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"

void BounceAnimation::Awake() { _start = GetTransform().LocalPosition(); }

void BounceAnimation::OnEnable() {
    GetTransform().SetLocalPosition(_start);
    StopRoutine(_co);
    _co = StartRoutine(CoBounce());
}

void BounceAnimation::Place(float offset) { GetTransform().SetLocalPosition({_start.x, _start.y + offset, 1.0f}); }

engine::Routine BounceAnimation::CoMove(float from, float to, float seconds) {
    // A zero period would divide by zero; the phase then takes a single frame.
    // Accumulated in double so that a 0.45 s phase takes 27 frames at 60 per second, not 28.
    const double span = std::max(static_cast<double>(seconds), 1e-4);
    double t = 0;
    while (t < 1.0) {
        t += engine::Time::DeltaTime() / span;
        Place(from + (to - from) * static_cast<float>(std::clamp(t, 0.0, 1.0)));
        co_await engine::NextFrame{};
    }
}

engine::Routine BounceAnimation::CoBounce() {
    while (true) {
        if (_delay > 0) co_await engine::Seconds{_delay};
        if (type == 0) {
            co_await CoMove(0, kHopHeight, kHopPhase);
            co_await CoMove(kHopHeight, 0, kHopPhase);
            _delay = rePlayTime;
        } else {
            co_await CoMove(0, moveY, rePlayTime * 0.5f);
            co_await CoMove(moveY, 0, rePlayTime * 0.5f);
            _delay = 0;
        }
    }
}
