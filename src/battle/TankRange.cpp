/*
 * Stores the tank data for a range and forgets the target when the search stops. ChooseTarget
 * answers null whatever enemies it is given, and CoSearchTarget ends without waiting.
 */
#include "battle/TankRange.h"

#include "battle/EnemyTank.h"

void TankRange::Awake() {}
void TankRange::InitRange(const TankBaseData& tankBaseData) { _tankBaseData = tankBaseData; }
void TankRange::ShowRange(bool) {}
void TankRange::SearchTarget() {}
void TankRange::StopSearchTarget() { _targetTank = nullptr; }
void TankRange::CheckTarget() {}
EnemyTank* TankRange::ChooseTarget(const std::vector<EnemyTank*>&) const { return nullptr; }
engine::Routine TankRange::CoSearchTarget() { co_return; }
void TankRange::MeasureDistance() {}
