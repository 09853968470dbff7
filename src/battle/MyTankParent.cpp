/*
 * Marks a tank holder as a duplicate and otherwise leaves its state alone. Pointer events and boss
 * attacks change nothing, and the routines finish without a wait of their own.
 */
#include "battle/MyTankParent.h"

#include "battle/MyTank.h"

void MyTankParent::InitCache() {}
void MyTankParent::InitTank() {}
// None of these methods lowers the flag again, ResetGame included, so a holder marked here stays
// marked through them.
void MyTankParent::InitDuplicateTank() { _bDuplicateTank = true; }
void MyTankParent::SetTankData(TankInfoPtr) {}
void MyTankParent::ReinforceTank() {}
void MyTankParent::ShowCombine_createTankEffect() {}
void MyTankParent::BossAttacked(BossAttack::BOSS_ATTACK_TYPE, TankInfoPtr) {}
void MyTankParent::ShowBuff(BULLET_TYPE, bool) {}
void MyTankParent::StopDrag() {}
void MyTankParent::CheckIllegalArea() {}
engine::Routine MyTankParent::CoMouseDrag() { co_return; }
engine::Routine MyTankParent::SetChangedTankInfo(TankInfoPtr) { co_return; }
engine::Routine MyTankParent::ResetGame() { co_return; }
engine::Routine MyTankParent::BulletPooling() { co_return; }
void MyTankParent::StartBulletPooling() {}
void MyTankParent::StopMouseDrag() {}
void MyTankParent::OnPointerDown(const engine::PointerEvent&) {}
void MyTankParent::OnDrag(const engine::PointerEvent&) {}
void MyTankParent::OnPointerUp(const engine::PointerEvent&) {}
