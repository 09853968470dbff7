/*
 * Reads and writes the clock state of the current engine on each call, so no time is stored here.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

float Time::DeltaTime() { return static_cast<float>(Engine::Current().Clock().deltaTime); }
float Time::UnscaledDeltaTime() { return static_cast<float>(Engine::Current().Clock().unscaledDeltaTime); }
double Time::TimeSinceStart() { return Engine::Current().Clock().time; }
double Time::UnscaledTime() { return Engine::Current().Clock().unscaledTime; }
float Time::TimeScale() { return Engine::Current().Clock().timeScale; }
// A negative scale is stored as 0: -0.5 stops scaled time, while 2 stays 2.
void Time::SetTimeScale(float scale) { Engine::Current().Clock().timeScale = scale < 0 ? 0 : scale; }
std::uint64_t Time::FrameCount() { return Engine::Current().Clock().frameCount; }

}  // namespace engine
