#pragma once
// What bullets, monsters and bosses read of the running battle and the feedback they ask for, in one
// place: the freeze flag, the road, damage numbers with hit effects, and tank sounds.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Transform;
}

namespace BattleState {
// The battle is frozen. False when no battle controller exists (a bare fixture runs unfrozen).
bool Paused();
// Adds each unfrozen frame's time to `elapsed`, this frame first, until it reaches `seconds`. The
// counter belongs to the routine's owner, so it can be read while the wait runs.
engine::Routine WaitBattleTime(float& elapsed, float seconds);
// The road in world positions: its start gate and the waypoints of the loop; empty without a road.
bool HasRoad();
engine::Vec3 WayStartWorld();
std::vector<engine::Vec3> WayPointsWorld();
// A damage number at `target` and the hit effect of tank kind `tankIndex` at `effectTarget`.
void ShowHit(engine::Transform& target, int damage, int tankIndex, engine::Transform* effectTarget);
// The hit effect of tank kind `tankIndex` at `effectTarget` only (barrier blocks show no number).
void ShowHitEffect(int tankIndex, engine::Transform* effectTarget);
// "Sound/Effect/BulletFire/{name}"; names "none" and "-" and empty names play nothing.
void PlayTankSound(const std::string& name);
}  // namespace BattleState
