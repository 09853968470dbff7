#pragma once
// Templates of the tanks' shots: the bullet with its splash circle, the laser's end marker and the
// tornado effect.
namespace engine {
class Resources;
}

namespace BulletTemplates {
inline constexpr const char* BULLET = "Prefabs/Bullet/MyBullet";
inline constexpr const char* LASER_MOVER = "Prefabs/Bullet/LaserMover";
// The tornado effect; its object is named TORNADO_NAME so the grid's effect pool finds it again.
inline constexpr const char* TORNADO = "Effects/StormMuzzle";
inline constexpr const char* TORNADO_NAME = "fx_tornado_small";

// Once per run (a second registration of a path throws).
void Register(engine::Resources& resources);
}  // namespace BulletTemplates
