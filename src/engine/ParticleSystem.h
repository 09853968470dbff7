#pragma once
// A simple particle effect: while playing it emits particles (a burst at the start of each cycle
// and a steady rate) that fly out from the object and fade; without looping it stops emitting after
// its duration, and counts as stopped once the last particle is gone. Particles live in the
// object's local space; a renderer draws them. An engine that nothing draws (Engine::Drawn) ages its
// particles without moving or fading them: their count and when the system stops are the same.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Particle {
    Vec3 position;  // local to the system's object
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

class ParticleSystem : public Component {
public:
    float duration = 1.0f;       // seconds of one cycle
    bool loop = false;
    bool playOnAwake = true;     // plays from the start whenever it is enabled
    bool useUnscaledTime = false;
    float emissionRate = 10.0f;  // particles per second while playing
    int burstCount = 0;          // particles at the start of each cycle
    int maxParticles = 200;
    float startLifetime = 1.0f;
    float startSpeed = 100.0f;   // local units per second
    float startSize = 10.0f;
    float spreadDegrees = 360.0f;  // the cone of directions around local +y
    Color startColor = Color::White();
    std::uint32_t seed = 1;      // the same seed gives the same particles

    // From the start when it is not playing; nothing while it plays.
    void Play();
    // Stops emitting; the particles already out fade on unless `clear` removes them too.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }

    bool IsPlaying() const { return playing_; }
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive() const { return !IsStopped(); }
    // Seconds into the current cycle.
    float Elapsed() const { return static_cast<float>(elapsed_); }
    const std::vector<Particle>& Particles() const { return particles_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);
    float NextUnit();  // uniform in [0, 1)

    std::vector<Particle> particles_;
    bool playing_ = false;
    double elapsed_ = 0;
    float emitCarry_ = 0;  // fraction of a particle owed by the steady rate
    std::uint32_t rng_ = 1;
};

}  // namespace engine
