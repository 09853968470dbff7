/*
 * Keeps the state of one tank: its info, its target, the latest boss attack type and the dead
 * flag. InitTank stores the info on top of the base set-up, GetAttackTaget replaces the target and
 * TankDead raises the flag. The getters answer null, zero or an empty value.
 */
#include "battle/MyTank.h"

#include "battle/EnemyTank.h"
#include "battle/MyBullet.h"

void MyTank::InitCache() {}
// The base runs first and may call InitCache, so InitCache must not count on the new _tankInfo.
// The base also leaves _isDead true.
void MyTank::InitTank(TankInfoPtr IntankInfo) {
    TankBase::InitTank(IntankInfo);
    _tankInfo = IntankInfo;
}
void MyTank::CreateCharacter(engine::SceneObject*) {}
void MyTank::OnEventBuffList(const std::vector<TankBlock*>&) {}
void MyTank::UpgradeTank() {}
void MyTank::RemoveBuff() {}
void MyTank::TankDead() { _isDead = true; }
void MyTank::TankReady() {}
void MyTank::SetAniTimeScale(float) {}
// Null means that no bullet is to be had, and the shooter must then give up the shot.
MyBullet* MyTank::GetNextBullet() { return nullptr; }
void MyTank::ShootBullet() {}
void MyTank::SetTankDirection() {}
engine::Routine MyTank::CoAttack() { co_return; }
engine::Routine MyTank::CoTankAttackAnim() { co_return; }
void MyTank::GetAttackTaget(EnemyTank* enemyTank, bool) { _targetTank = enemyTank; }
void MyTank::EnemyTankDead(EnemyTank*) {}
void MyTank::EraseTankInfo() {}
void MyTank::RefreshTankData() {}
void MyTank::BossAttacked(BossAttack::BOSS_ATTACK_TYPE inAttackType) { _bossAttackType = inAttackType; }
void MyTank::SetColor(engine::Color) {}
void MyTank::ShowRange(bool) {}
void MyTank::SetTowardImage(TOWARD) {}
engine::Vec2 MyTank::GetRandomPointOnWay() const { return {}; }
float MyTank::AttackInterval(float, int, int) { return 0; }
int MyTank::CompoundAttack(const TankBaseData&, int, int, int) { return 0; }
void MyTank::StartAttack() {}
void MyTank::StopAttack() {}
void MyTank::RestartAttackAnim() {}
void MyTank::StopAttackAnim() {}
engine::SceneObject* MyTank::Block() const { return nullptr; }
