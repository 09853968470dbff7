/*
 * Each frame adds the game time to one running clock that places the logo, and moves each walker
 * by its own speed.
 */
#include "shell/IntroMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace {
constexpr float kDropHeight = 420.0f;
}  // namespace

void IntroMotion::Update() {
    const float dt = engine::Time::DeltaTime();
    _elapsed += dt;
    if (engine::SceneObject* l = logo.Get()) {
        engine::Transform& t = l->GetTransform();
        // Falls in with an ease-out and a small bounce, then breathes.
        const float p = std::min(_elapsed / kDropTime, 1.0f);
        // Cubic ease-out: halfway through the drop p is 0.5 and ease 0.875, which leaves the logo
        // 52.5 units above its home.
        const float ease = 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p);
        // Half a sine wave, up to 14 units high and about 0.35 s long; capping the angle near pi
        // leaves the logo at rest afterwards.
        const float bounce = p < 1.0f ? 0.0f : std::sin(std::min((_elapsed - kDropTime) * 9.0f, 3.14159f)) * 14.0f;
        engine::Vec3 pos = t.LocalPosition();
        pos.y = logoHome + kDropHeight * (1.0f - ease) + bounce;
        t.SetLocalPosition(pos);
        const float breath = p < 1.0f ? 1.0f : 1.0f + 0.03f * std::sin((_elapsed - kDropTime) * 2.2f);
        t.SetLocalScale({breath, breath, 1});
    }
    for (Walker& w : walkers) {
        engine::SceneObject* o = w.object.Get();
        if (!o) continue;
        engine::Transform& t = o->GetTransform();
        engine::Vec3 pos = t.LocalPosition();
        pos.x += w.speed * dt;
        // Subtracting the span instead of setting a fixed position keeps the overshoot, and so the
        // gaps between walkers of equal speed.
        if (pos.x > span * 0.5f) pos.x -= span;
        t.SetLocalPosition(pos);
    }
}
