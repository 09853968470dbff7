/*
 * Holds the tank behind a debuff and its finish and damage callbacks; without a tank the type
 * reads as NORMAL. Init clears the timer and flag but leaves tank and callbacks in place.
 */
#include "battle/DebuffAttack.h"

BULLET_TYPE DebuffAttack::DebuffType() const { return _tankinfo ? _tankinfo->tankBaseData.bulletTypeA : BULLET_TYPE::NORMAL; }
void DebuffAttack::Init() {
    _elapsedTime_CotinuousAttack = 0;
    bInitValue = false;
}
void DebuffAttack::ResetDebuff(const TankInfoPtr& tankinfo, std::function<void()> finish, std::function<void()> damage) {
    _tankinfo = tankinfo;
    Del_DebuffFinish = std::move(finish);
    Del_DebuffDamage = std::move(damage);
}
engine::Routine DebuffAttack::CoStartDebuff() { co_return; }
