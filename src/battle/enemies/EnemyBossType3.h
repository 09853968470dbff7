#pragma once
// The boss of skill type 3: changes random tanks into random kinds of the player's deck, keeping
// their merge level.
#include "battle/enemies/EnemyBossBase.h"

class EnemyBossType3 : public EnemyBossBase {
public:
    void UseBossSkill() override;
    engine::Routine CoDelayAttack() override;

    // A new identity of a random deck kind with the merge level and serial of `originData`.
    TankInfoPtr GetTankinfo(const TankInfo& originData);
    void SetMove();
};
