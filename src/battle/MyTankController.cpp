/*
 * Publishes the controller through the static instance, by which other code reaches the grid. Init
 * and InitCache both set it. The queries answer false, null or an empty value, so callers must
 * cope with a missing block, bullet or effect.
 */
#include "battle/MyTankController.h"

#include "battle/LaserTankMover.h"
#include "battle/MyBullet.h"
#include "battle/TankBlock.h"

// The base set-up runs before instance is assigned here, so code called from it can rely on
// instance only if InitCache has already run. Both store the same object, so running both, in
// either order, ends the same way.
void MyTankController::Init() {
    BaseController::Init();
    instance = this;
}
void MyTankController::InitCache() { instance = this; }
bool MyTankController::CreateMyTank(int) { return false; }
void MyTankController::RemoveMyTank(MyTank*) {}
void MyTankController::OnEventTankReinforce(int) {}
void MyTankController::OnEventSelectTank(MyTank*) {}
void MyTankController::MoveNearestPlaceStart(TankBlock*, MyTankParent*) {}
void MyTankController::MoveNearestPlaceFinish(TankBlock*) {}
void MyTankController::HideDuplicateTank() {}
void MyTankController::BossAttackMyTank(BossAttack::BOSS_ATTACK_TYPE, int, TankBlock*, TankInfoPtr) {}
std::vector<TankBlock*> MyTankController::GetActiveTankBlock() const { return {}; }
void MyTankController::EnemyTankDead(EnemyTank*) {}
void MyTankController::Shake() {}
void MyTankController::BroadcastBuffInfo() {}
MyBullet* MyTankController::GetNextBullet() { return nullptr; }
engine::SceneObject* MyTankController::GetRecycleBulletEffect(const std::string&, const std::string&) { return nullptr; }
LaserTankMover* MyTankController::GetLaserMoverObject(engine::SceneObject*) { return nullptr; }
engine::Vec2 MyTankController::GetBlockLocalPosition(const TankBlock*) const { return {}; }
engine::Routine MyTankController::ResetGame() { co_return; }
TankBlock* MyTankController::GetBlock(int, int) const { return nullptr; }
