/*
 * Runs one timed debuff on a target: it counts the time, calls back for damage and calls back once
 * when time is up. ResetDebuff starts or restarts the routine with a tank's data, and StopDebuff
 * ends it without the finish callback.
 */
#include "battle/shots/DebuffAttack.h"

#include "battle/BattleState.h"
#include "engine/Time.h"

BULLET_TYPE DebuffAttack::DebuffType() const {
    return _tankinfo ? _tankinfo->tankBaseData.bulletTypeA : BULLET_TYPE::NORMAL;
}

void DebuffAttack::Init() {
    _elapsedTime_CotinuousAttack = 0;
    bInitValue = false;
}

// Both callbacks and tankinfo must be set, as they are used unchecked. The first-hit flag and the
// tick timer are left alone; only Init clears them.
void DebuffAttack::ResetDebuff(const TankInfoPtr& tankinfo, std::function<void()> OnEventDebuffFinish,
                               std::function<void()> OnEventDebuffDamage) {
    StopRoutine(_coStartDebuff);
    _stopped = false;
    Del_DebuffFinish = std::move(OnEventDebuffFinish);
    Del_DebuffDamage = std::move(OnEventDebuffDamage);
    _tankinfo = tankinfo;
    _elapsedTime = 0;
    // For MOVE_DECREASE the length comes from BuffValue, not from the during field.
    during = DebuffType() == BULLET_TYPE::MOVE_DECREASE ? _tankinfo->BuffValue() : _tankinfo->tankBaseData.during;
    _coStartDebuff = StartRoutine(CoStartDebuff());
}

void DebuffAttack::StopDebuff() {
    _stopped = true;
    StopRoutine(_coStartDebuff);
}

engine::Routine DebuffAttack::CoStartDebuff() {
    // A callback may replace the callbacks or end this debuff: call copies, then look again.
    while (true) {
        // Paused frames add no time, so the debuff is not used up.
        if (BattleState::Paused()) {
            co_await engine::NextFrame{};
            continue;
        }
        const float dt = engine::Time::DeltaTime();
        _elapsedTime += dt;
        const BULLET_TYPE type = DebuffType();
        const int continuousTime = _tankinfo->tankBaseData.continuousTime;
        bool tick = false;
        if (type == BULLET_TYPE::MOVE_DECREASE || type == BULLET_TYPE::RIGIDSHOT) {
            if (!bInitValue) {
                bInitValue = true;
                if (continuousTime == -1) {
                    auto damage = Del_DebuffDamage;
                    damage();
                } else {
                    tick = true;
                }
            }
        } else if (type == BULLET_TYPE::CONTINUOUS && continuousTime != -1) {
            // With continuousTime 2, damage comes about every 2 s; -1 means no ticks for this
            // type.
            tick = true;
        }
        if (tick) {
            _elapsedTime_CotinuousAttack += dt;
            // A small tolerance so that sixty frames of 1/60 s make one whole second.
            if (_elapsedTime_CotinuousAttack + 1e-4f >= static_cast<float>(continuousTime)) {
                _elapsedTime_CotinuousAttack = 0;
                auto damage = Del_DebuffDamage;
                damage();
            }
        }
        // The damage callback may have called StopDebuff, and then finish must not be called.
        if (_stopped) co_return;
        if (_elapsedTime >= during) {
            auto finish = Del_DebuffFinish;
            finish();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}
