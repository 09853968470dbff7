/*
 * Runs a particle effect from the engine's clock. Play resets the cycle and emits the first burst;
 * Update then ages the particles, removes the expired ones and spends the frame's time on
 * emission, cycle by cycle. Random directions come from one seeded generator.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    // Xorshift would stay at zero forever, so a zero seed becomes 1.
    rng_ = seed ? seed : 1;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        // Play returns early while playing, so a restart needs the Stop first.
        Stop(true);
        Play();
    }
}

void ParticleSystem::OnDisable() { Stop(true); }

float ParticleSystem::NextUnit() {
    // xorshift32: cheap, and a fixed seed repeats an effect exactly in headless runs.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // 24 bits fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

namespace {
// An engine that nothing draws keeps its particles' count and ages (when the system counts as
// stopped), not their flight and fading, which only a picture shows.
bool Drawn() { return !Engine::HasCurrent() || Engine::Current().Drawn(); }
}  // namespace

void ParticleSystem::Emit(int count) {
    const bool drawn = Drawn();
    // Particles beyond the cap are dropped, not owed for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        if (drawn) {
            // 90 degrees is +y; a spread of 60 gives angles from 60 up to 120.
            const float angle = (90.0f + (NextUnit() - 0.5f) * spreadDegrees) * kDegToRad;
            p.velocity = Vec3{std::cos(angle), std::sin(angle), 0} * startSpeed;
        }
        // Keeps the division by lifetime in Update away from zero.
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    if (!playing_ && particles_.empty()) return;  // a spent effect waiting to be played again
    Engine& engine = Engine::Current();
    const TimeState& clock = engine.Clock();
    const float dt = static_cast<float>(useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
    if (dt <= 0) return;
    if (!engine.Drawn()) {
        for (Particle& p : particles_) p.age += dt;
    } else {
        for (Particle& p : particles_) {
            p.age += dt;
            p.position += p.velocity * dt;
            p.color.a = startColor.a * std::max(0.0f, 1.0f - p.age / p.lifetime);
        }
    }
    // Expired particles go before emission, which frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    const double length = std::max(static_cast<double>(duration), 0.0);
    double left = useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    while (playing_ && left > 0) {
        // A step ends at the cycle's end: at 0.9 of 1 second, a 0.25 frame runs 0.1, emits the
        // burst, then runs 0.15.
        const double step = std::min(left, length - elapsed_);
        emitCarry_ += std::max(emissionRate, 0.0f) * static_cast<float>(step);
        const int count = static_cast<int>(emitCarry_);
        // At 10 per second, 0.25 seconds owe 2.5 particles: 2 go out and 0.5 is carried.
        emitCarry_ -= static_cast<float>(count);
        Emit(count);
        elapsed_ += step;
        left -= step;
        if (elapsed_ < length - kTimeEpsilon) break;
        // A looping cycle of zero length would use up no time and spin here forever, so it stops
        // instead.
        if (loop && length > 0) {
            elapsed_ = 0;
            Emit(burstCount);
        } else {
            elapsed_ = length;
            playing_ = false;
        }
    }
}

}  // namespace engine
