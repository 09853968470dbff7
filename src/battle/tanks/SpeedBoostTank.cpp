/*
 * Runs a repeating cycle of waiting and boosted fire as a routine whose id is kept here, so that a
 * restart or the tank's death ends the old one. The derived kind supplies the routine and owns the
 * two counters, which CoSpeedBoost changes through references; they must outlive it.
 */
#include "battle/tanks/SpeedBoostTank.h"

#include "engine/Animator.h"
#include "engine/Time.h"

using namespace engine;

void SpeedBoostTank::TankDead() {
    StopAttackSpeedTimer();
    MyTank::TankDead();
}

void SpeedBoostTank::SetAniTimeScale(float scaleVal) {
    animTimeScale = scaleVal;
    if (Animator* ani = charAni.Get()) ani->speed = scaleVal;
}

bool SpeedBoostTank::IsSpeedBoostKind() const {
    return _tankInfo && _tankInfo->tankBaseData.bulletTypeA == BULLET_TYPE::ATTACKSPEED;
}

void SpeedBoostTank::StopAttackSpeedTimer() { StopRoutine(_coAttackSpeedTimer); }

void SpeedBoostTank::StartAttackSpeedTimer() {
    StopRoutine(_coAttackSpeedTimer);
    _coAttackSpeedTimer = StartRoutine(CoAttackSpeedTimer());
}

Routine SpeedBoostTank::CoSpeedBoost(float& waitTime, float& skillTime) {
    constexpr float kWaitSeconds = 10.0f;
    // Read once, so a higher skill value counts only after the timer is started anew.
    const float boostTime = _tankInfo ? _tankInfo->BuffValue() : 0.0f;
    SetIntervalFromRecord();
    while (true) {
        while (waitTime < kWaitSeconds) {
            co_await NextFrame{};
            if (!IsPaused()) waitTime += Time::DeltaTime();
        }
        // An interval of 1.5 s becomes 0.5 s, and the animator then runs at speed 2.
        _attackSpeed /= 3.0f;
        if (Animator* ani = charAni.Get()) ani->speed = 1.0f / _attackSpeed;
        // The boost runs on in a frozen battle; only the wait before it is frozen.
        while (true) {
            skillTime += Time::DeltaTime();
            if (skillTime >= boostTime) break;
            co_await NextFrame{};
        }
        SetIntervalFromRecord();
        waitTime = 0;
        skillTime = 0;
    }
}
