/*
 * Sets a tank up as dead until other code clears the flag, and turns an angle into a facing.
 */
#include "battle/TankBase.h"

void TankBase::InitTank(TankInfoPtr /*tankinfo*/) {
    if (!bInit) InitCache();
    _isDead = true;
}

void TankBase::Attacked(int /*damage*/, engine::Transform* /*effectTarget*/, const TankInfoPtr& /*tankinfo*/,
                        bool /*bDebuffAtack*/) {}

// The angle is not wrapped: 90 and 180 give LEFT, while 0, 270 and 450 give RIGHT.
TankBase::TOWARD TankBase::GetMyTankTowerd(float degree) {
    return degree > 0.0f && degree <= 180.0f ? TOWARD::LEFT : TOWARD::RIGHT;
}
