#pragma once
// Templates of the player's side of the battle: the grid block, the tank holder, the duplicate tank
// that follows a drag, the character of every tank kind ("Prefabs/Characters/unit_{0}" by the
// kind's ShowingName) and the holder's create, reinforce and buff effects.
#include <string>

namespace engine {
class Resources;
}
class MyTankController;

namespace TankTemplates {
inline constexpr const char* TANK_BLOCK = "Prefabs/Battle/TankBlock";
inline constexpr const char* TANK_HOLDER = "Prefabs/Battle/TankHolder";
inline constexpr const char* DUPLICATE_TANK = "Prefabs/Battle/DuplicateTank";
inline constexpr const char* FX_SMOKE = "Effects/TankSmoke";
inline constexpr const char* FX_REINFORCE = "Effects/TankReinforce";
inline constexpr const char* FX_BUFF = "Effects/TankBuff";
// Sprites: "tank_block", "tank_<kind>", "jelly", "rock", "target_mark", "range_circle".
inline constexpr const char* ATLAS = "Battle";

// Once per run (a second registration of a path throws).
void Register(engine::Resources& resources);

// Points the grid controller at these templates and at the bullet and laser-marker templates.
void Configure(MyTankController& grid);
}  // namespace TankTemplates
