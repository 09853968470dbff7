#include "scenes/EnemyTemplates.h"

#include "engine/Resources.h"

std::string EnemyTemplates::BossPath(int skillType) { return "Prefabs/Enemy/Boss_" + std::to_string(skillType); }
void EnemyTemplates::Register(engine::Resources&) {}
