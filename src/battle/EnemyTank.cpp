/*
 * Holds a monster's data and hit points. SetTankData stores the data and then derives the hit
 * points, and Attacked takes damage off them.
 */
#include "battle/EnemyTank.h"

#include "battle/DebuffAttack.h"

const std::array<const char*, 5> EnemyTank::CLIP_LEGS = {"MonsterWay_Move", "MonsterWay_Move_1", "MonsterWay_Move_2",
                                                         "MonsterWay_Move_3", "MonsterWay_Move_4"};

void EnemyTank::InitTank(TankInfoPtr tankinfo) { TankBase::InitTank(tankinfo); bReady = false; }
// Nothing clamps here, so a strong hit leaves the hit points below zero.
void EnemyTank::Attacked(int damage, engine::Transform*, const TankInfoPtr&, bool) { _myHP -= static_cast<float>(damage); }
void EnemyTank::SetCommonData(int level) {
    _isDead = false;
    // Growth per level is linear, and current and full hit points start equal: Hp 100 with
    // HP_Increase 20 at level 3 gives 100 + 3 * 20 = 160.
    _myHP = _myOriginHP = static_cast<float>(_monsterInfo.Hp + level * _monsterInfo.HP_Increase);
}
// The data has to be stored first, because SetCommonData reads it for the hit points.
void EnemyTank::SetTankData(const MonsterData& monsterInfo, int level, int) { _monsterInfo = monsterInfo; SetCommonData(level); }
void EnemyTank::MoveStart() {}
void EnemyTank::SetMoveSpeed(bool) {}
void EnemyTank::HideEnemy() {}
void EnemyTank::SetDead() { _myHP = 0; CheckHP(); }
void EnemyTank::CheckHP() {}
void EnemyTank::SetEnemyToward(TOWARD) {}
void EnemyTank::FinishMove() {}
void EnemyTank::BuildRoadClips() {}
void EnemyTank::FillSprites(const std::string&, const std::string&) {}
void EnemyTank::SetPictureHeight(float) {}
void EnemyTank::StartDebuff(const TankInfoPtr&, int, engine::Transform*) {}
void EnemyTank::OnDebuffDamage(const TankInfoPtr&, int, engine::Transform*) {}
void EnemyTank::OnDebuffFinish(const TankInfoPtr&) {}
void EnemyTank::DestroyDebuffs() {}
engine::Routine EnemyTank::CoStartWay() { co_return; }
engine::Routine EnemyTank::CoFollowtheWay() { co_return; }
engine::Routine EnemyTank::PlayEnemyAni(int, const char*, TOWARD) { co_return; }
engine::Routine EnemyTank::CoCheckPuase() { co_return; }
engine::Routine EnemyTank::CoCheckPlay() { co_return; }
