#pragma once
// One monster on the road: hit points from its record and level, the looping walk leg by leg with
// the facing of each leg, hits with damage numbers and effects, the debuffs tanks leave on it
// (slow, stun, damage over time), the battle freeze, and its death report to the wave spawner.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/TankBase.h"
#include "data/MonsterData.h"
#include "engine/AtlasSprite.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Image;
class SceneObject;
}  // namespace engine
class DebuffAttack;

class EnemyTank : public TankBase {
public:
    static constexpr float flyingY = 50;
    static constexpr double WFS = 0.1;
    // Road legs as animation clips: the start leg and the five legs of the loop.
    static constexpr const char* CLIP_START = "MonsterWay_Start";
    static constexpr const char* CLIP_WALK = "Monster_walk";
    static const std::array<const char*, 5> CLIP_LEGS;

    std::function<void(EnemyTank*)> Del_EnemyDie = [](EnemyTank*) {};
    std::function<void(engine::Transform*, int)> Del_Attacked = [](engine::Transform*, int) {};

    MonsterData _monsterInfo;
    float _myHP = 0;
    float _myOriginHP = 0;
    engine::Ref<engine::Image> _hpBar;
    float moveDecreseDebuffValue = 0;
    engine::Ref<engine::Animator> _moveAnim;
    engine::Ref<engine::Animator> _walkAnim;
    std::vector<engine::Ref<engine::Image>> _walkFrame;
    std::array<engine::AtlasSprite, 3> _frontMoveArray, _backMoveArray, _rightMoveArray, _leftMoveArray;
    bool bReady = false;
    std::map<int, engine::Ref<DebuffAttack>> _dic_Debuff;  // by the attacking tank's tankUniqIndex
    int _nowWay = -1;  // the waypoint where the current leg began; -1 is the road start
    int _nextWayindex = 0;
    bool bStopOnWay = false;

    const MonsterData& monsterInfo() const { return _monsterInfo; }
    float CurrentHP() const { return _myHP; }
    float myOriginHP() const { return _myOriginHP; }
    bool bFlying() const { return _monsterInfo.bFlying; }
    bool bBoss() const { return _monsterInfo.skillType != 0; }
    // -1 while still on the start leg.
    int nextWayindex() const { return _nowWay < 0 ? -1 : _nextWayindex; }

    void InitTank(TankInfoPtr tankinfo) override;
    void Attacked(int damage, engine::Transform* effectTarget, const TankInfoPtr& tankinfo, bool bDebuffAtack) override;

    virtual void SetCommonData(int level);
    virtual void SetTankData(const MonsterData& monsterInfo, int level, int chapterNum);
    virtual void MoveStart();
    virtual void SetMoveSpeed(bool bPause);
    virtual void HideEnemy();

    void SetDead();
    void CheckHP();
    void SetEnemyToward(TOWARD toward);

    // Builds (or rebuilds) the road clips on the leg animator from the battle's road, so the unit
    // walks between the road points wherever the scene puts them.
    void BuildRoadClips();
    // Seconds per world unit of road at speed 1.
    static constexpr float ROAD_SECONDS_PER_UNIT = 1.0f;

protected:
    void FillSprites(const std::string& atlas, const std::string& prefix);
    void SetPictureHeight(float y);
    void RefreshStatusTint();
    void StartDebuff(const TankInfoPtr& tankinfo, int damage, engine::Transform* effectTarget);
    void OnDebuffDamage(const TankInfoPtr& tankinfo, int damage, engine::Transform* effectTarget);
    void OnDebuffFinish(const TankInfoPtr& tankinfo);
    void DestroyDebuffs();

    engine::Routine CoStartWay();
    engine::Routine CoFollowtheWay();
    engine::Routine PlayEnemyAni(int inWayIndex, const char* aniStr, TOWARD toward);
    engine::Routine CoCheckPuase();
    engine::Routine CoCheckPlay();

    engine::RoutineId _coStartWay;
    engine::RoutineId _coFollowtheWay;
    engine::RoutineId _coCheckPause;
    engine::Ref<engine::BoxCollider2D> _box;
    engine::Ref<engine::SceneObject> _moveImage;
};
