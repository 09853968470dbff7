#pragma once
// One attacking tank's lasting effect on a monster: a slow, a stun or damage over time, by the
// attacking kind's bullet type. Added to the monster's object, one per attacking tank.
#include <functional>

#include "battle/tanks/TankInfo.h"
#include "data/TankTypes.h"
#include "engine/Component.h"

class DebuffAttack : public engine::Component {
public:
    std::function<void()> Del_DebuffFinish = [] {};
    std::function<void()> Del_DebuffDamage = [] {};
    float _elapsedTime = 0;
    float _elapsedTime_CotinuousAttack = 0;
    TankInfoPtr _tankinfo;
    float during = 0;
    bool bInitValue = false;  // the one-shot slow or stun was applied; never cleared

    BULLET_TYPE DebuffType() const;
    // Still holding the monster: neither stopped nor run out.
    bool Running() const { return !_stopped && _elapsedTime < during; }

    void Init();
    void ResetDebuff(const TankInfoPtr& tankinfo, std::function<void()> OnEventDebuffFinish,
                     std::function<void()> OnEventDebuffDamage);
    // Ends the debuff without its finish (the unit died or is being reset).
    void StopDebuff();

private:
    engine::Routine CoStartDebuff();
    engine::RoutineId _coStartDebuff;
    bool _stopped = false;
};
