/*
 * Gives a grid cell its column and row through Init, the one call here that changes the block.
 * Tank moves, boss attacks and selection events leave it as it was.
 */
#include "battle/TankBlock.h"

#include "battle/MyTankParent.h"

// The indices are stored unchecked, so the caller must pass valid ones.
void TankBlock::Init(int n_column, int n_row) {
    _column = n_column;
    _row = n_row;
}
void TankBlock::InputTank(MyTankParent*) {}
void TankBlock::OutputTank(bool) {}
void TankBlock::UpgradeTanksPlace() {}
void TankBlock::RefreshPlace() {}
void TankBlock::BossAttacked(BOSS_ATTACK_TYPE, TankInfoPtr) {}
void TankBlock::SetTankBlockState(E_TANKBLOCK_STATE, bool) {}
void TankBlock::BecomeBossTarget(bool, int) {}
void TankBlock::SendAroundTankBloackInfo(const std::vector<TankBlock*>&) {}
void TankBlock::ClearBossAttack() {}
void TankBlock::OnEventTankMoveStart() {}
void TankBlock::OnEventTankMoveFinish(bool) {}
void TankBlock::OnEventTankSelected(MyTankParent*) {}
