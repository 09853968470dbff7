#pragma once
// The boss of skill type 4: raises barrier blocks on free anchors of the enemy side.
#include "battle/enemies/EnemyBossBase.h"

class EnemyBossType4 : public EnemyBossBase {
public:
    void UseBossSkill() override;
    engine::Routine CoDelayAttack() override;
};
