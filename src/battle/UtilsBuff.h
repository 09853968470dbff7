#pragma once
// The skill value of a battle tank, which its shots and buffs are made of.
struct TankBaseData;

namespace CustomUtils::Utils {

// The skill value of a battle tank of kind `tank` at merge level `mergeLv` with `reinforce`
// power-ups of its kind, for the player's level of that kind in the battle's deck; 0 when the
// deck does not hold the kind.
float GetBuffValue(const TankBaseData& tank, int mergeLv, int reinforce);
// The same for a given kind level.
float BuffValueOf(const TankBaseData& tank, int level, int mergeLv, int reinforce);

}  // namespace CustomUtils::Utils
