#pragma once
// Frame time of the running engine: scaled and unscaled delta, time scale, frame count.
#include <cstdint>

namespace engine {

// A timer counts as run out when less than this is left, so that sixty 1/60 s steps make one second.
inline constexpr double kTimeEpsilon = 1e-6;

struct TimeState {
    double deltaTime = 0;          // scaled by timeScale
    double unscaledDeltaTime = 0;
    double time = 0;               // scaled time since start
    double unscaledTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
};

// Static access to the running engine's clock, for game code.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double TimeSinceStart();
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();
};

}  // namespace engine
