#pragma once
// A boss: a monster that every skillCooltime seconds stops and uses its skill against the grid.
// Holds the skill timer, the target choice, the throwing of projectiles and the boss pictures;
// types 1 (jelly) and 2 (rocks) use it as it is.
#include <string>
#include <vector>

#include "battle/enemies/EnemyTank.h"

class BoomParticle;
class BossAttack;
class TankBlock;

class EnemyBossBase : public EnemyTank {
public:
    // Scene data: template paths; an empty path is an absent template.
    std::string _bossAttackPrefab;
    std::string _bossSkillStartEffectPrefab;
    std::string _bossEffectPrefab;

    engine::Ref<BoomParticle> _bossEffectObj;
    engine::Ref<engine::SceneObject> _bossSkillStartEffect;
    engine::Ref<engine::SceneObject> _transBossAttackRoot;
    engine::Ref<engine::SceneObject> _transBossAttackParent;
    std::vector<engine::Ref<TankBlock>> _transTargetList;
    int _ranTargetCount = 0;
    int _uniqIndex = 0;  // nothing assigns it

    void InitTank(TankInfoPtr tankinfo) override;
    void SetTankData(const MonsterData& monsterInfo, int level, int chapterNum) override;
    void HideEnemy() override;

    virtual void UseBossSkill();
    virtual engine::Routine CoDelayAttack();

protected:
    engine::Routine CoBossSkill();
    // Draws the skill's distinct random targets among the blocks holding a tank; false for none.
    bool ChooseTargets(bool bMark);
    void SetBossEffect(bool on);
    void SetStartEffect(bool on);
    void StartDelayAttack();
    BossAttack* TakeProjectile();

    engine::RoutineId _coBossSkill;
    engine::RoutineId _coDelayAttack;
};
