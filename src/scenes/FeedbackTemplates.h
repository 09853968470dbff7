#pragma once
// Templates of the battle's feedback: the floating damage number and the hit effect of every tank
// kind.
#include <string>

namespace engine {
class Resources;
}

namespace FeedbackTemplates {
inline constexpr const char* DAMAGE_TEXT = "Prefabs/Battle/DamageText";
// The hit effect of tank kind k: "Effects/Hit_k".
std::string HitEffectPath(int tankIndex);
// Kinds 0 to KIND_COUNT - 1 have a hit effect (kind 12 never shows its own).
inline constexpr int KIND_COUNT = 14;

// Once per run (a second registration of a path throws).
void Register(engine::Resources& resources);
}  // namespace FeedbackTemplates
