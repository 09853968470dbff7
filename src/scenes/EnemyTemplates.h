#pragma once
// Templates of the enemy side: the ordinary monster unit, the four bosses, the boss projectile,
// the boss effects and the barrier block.
#include <string>

namespace engine {
class Resources;
}

namespace EnemyTemplates {
inline constexpr const char* MONSTER = "Prefabs/Enemy/Monster";
// Boss of skill type k (1 to 4): "Prefabs/Enemy/Boss_k".
std::string BossPath(int skillType);
inline constexpr const char* BOSS_ATTACK = "Prefabs/Enemy/BossAttack";
inline constexpr const char* BOSS_SKILL_START = "Effects/BossSkillStart";
inline constexpr const char* BOSS_AURA = "Effects/BossAura";
inline constexpr const char* ATTACK_BLOCK = "Prefabs/Enemy/AttackBlock";
// Sprites (atlas "Battle"): jelly and rock projectiles, the barrier block, the HP bar.
inline constexpr const char* ATLAS = "Battle";

// Once per run (a second registration of a path throws).
void Register(engine::Resources& resources);
}  // namespace EnemyTemplates
