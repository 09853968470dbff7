#pragma once
// The fighting body of one tank on the grid: its damage and interval from the kind's row, the
// player's level, its merge level, the battle's reinforcements and neighbours' buffs; the attack
// loop (check, search, animate, fire at half-time); facing; reactions to boss hits. The special
// kinds derive from it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/enemies/BossAttack.h"
#include "battle/shots/BuffData.h"
#include "battle/TankBase.h"
#include "battle/tanks/TankInfo.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class EnemyTank;
class MyBullet;
class TankBlock;
class TankRange;

class MyTank : public TankBase {
public:
    ~MyTank() override;

    static constexpr const char* ANI_IDLE = "ani_idle";
    // The holder's row of merge-level stars.
    static constexpr const char* kLevelStars = "LevelStars";
    // The turret picture under the character's body, turned towards the target.
    static constexpr const char* kTurret = "Turret";
    // The colour of a shown level (1 = bought): the badge wears it.
    static engine::Color LevelColor(int shownLevel);

    std::function<void(const std::vector<TankBlock*>&)> Del_BuffList = [](const std::vector<TankBlock*>&) {};
    std::function<void(BULLET_TYPE, bool)> Del_GetBuff = [](BULLET_TYPE, bool) {};

    TankInfoPtr _tankInfo;
    engine::Ref<TankRange> _tankRange;
    engine::Ref<EnemyTank> _targetTank;
    engine::Ref<engine::Image> _tankImage;
    engine::Ref<engine::SceneObject> selectedCharacter;
    engine::Ref<engine::Text> _tankClass;
    std::map<int, std::vector<BuffData>> dic_Buff;  // by the buffing tank's tankUniqIndex
    BossAttack::BOSS_ATTACK_TYPE _bossAttackType = BossAttack::BOSS_ATTACK_TYPE::E_NONE;
    int _attackDamage = 0;
    float _attackSpeed = 0;
    float tempDegree = 0;
    float curDegree = 0;
    std::string animPrefabName;
    std::string attackAnimStr;
    engine::Ref<engine::Animator> charAni;
    bool binit = false;

    const TankInfoPtr& tankinfo() const { return _tankInfo; }
    int tankClass() const { return _tankInfo ? _tankInfo->tankMergeLv : 0; }
    EnemyTank* targetTank() const { return _targetTank.Get(); }
    // EraseTankInfo has run: the body is on its way out.
    bool bErased() const { return _bErased; }
    int attackDamage() const { return _attackDamage; }
    float attackSpeed() const { return _attackSpeed; }

    // TankBase slots (Attacked is not used for tanks).
    void InitCache() override;
    void InitTank(TankInfoPtr IntankInfo) override;

    virtual void CreateCharacter(engine::SceneObject* InCharacterObj);
    virtual void OnEventBuffList(const std::vector<TankBlock*>& blockList);
    virtual void UpgradeTank();
    virtual void RemoveBuff();
    virtual void TankDead();
    virtual void TankReady();
    virtual void SetAniTimeScale(float scaleVal);
    virtual MyBullet* GetNextBullet();
    virtual void ShootBullet();
    virtual void SetTankDirection();
    virtual engine::Routine CoAttack();
    virtual engine::Routine CoTankAttackAnim();
    virtual void GetAttackTaget(EnemyTank* enemyTank, bool bFar);
    virtual void EnemyTankDead(EnemyTank* deadEnemyTank);

    void EraseTankInfo();
    void RefreshTankData();
    void BossAttacked(BossAttack::BOSS_ATTACK_TYPE inAttackType);
    void SetColor(engine::Color inColor);
    void ShowRange(bool bInShow);
    void SetTowardImage(TOWARD tToward);
    // A random world point on the monsters' road.
    engine::Vec2 GetRandomPointOnWay() const;

    // The interval of an attack cycle for a kind's speed stat at a player level of that kind.
    static float AttackInterval(float increaseSpeed, int baseSpeed, int level);
    // The damage before buffs, compounded over merge levels and reinforcements.
    static int CompoundAttack(const TankBaseData& data, int level, int mergeLv, int reinforce);

protected:
    void ShowMergeLevel(int shownLevel);
    void StartAttack();
    void StopAttack();
    void RestartAttackAnim();
    void StopAttackAnim();
    // The block holding this tank (the holder's parent), or nullptr.
    engine::SceneObject* Block() const;
    // The battle is frozen (GameController's bPause).
    static bool IsPaused();
    // The paced loop of the poison and wind kinds: check and search half-way through a cycle.
    engine::Routine CoPacedAttack();
    // The damage of a distance kind against its target: grows with the distance up to the range.
    int DistanceDamage() const;
    // The interval from the player's level of the kind, with the animator following it.
    void SetIntervalFromRecord();

    bool _bErased = false;
    engine::RoutineId _coAttack;
    engine::RoutineId _coTankAttackAnim;
};
