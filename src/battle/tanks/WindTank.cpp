/*
 * Runs two independent loops, the paced attack and a timed extra shot that needs no target.
 * TankReady restarts both, after refreshing the data they use.
 */
#include "battle/tanks/WindTank.h"

#include "battle/shots/MyBullet.h"
#include "battle/tanks/MyTankController.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

using namespace engine;

void WindTank::InitCache() { MyTank::InitCache(); }

void WindTank::TankDead() { MyTank::TankDead(); }

void WindTank::TankReady() {
    StopAttack();
    // The block calls TankReady at each placement; without this stop a second loop would double
    // the extra shots.
    StopRoutine(_coSubAttack);
    RefreshTankData();
    StartAttack();
    _coSubAttack = StartRoutine(CoSubAttack());
}

Routine WindTank::CoAttack() { co_await CoPacedAttack(); }

Routine WindTank::CoSubAttack() {
    float t = 0;
    while (true) {
        co_await NextFrame{};
        if (IsPaused() || !_tankInfo) continue;
        t += Time::DeltaTime();
        if (t < _tankInfo->tankBaseData.Skill_First) continue;
        // Reset before a bullet is sought, so when none is to be had the full wait starts over.
        // Time beyond the limit is dropped as well.
        t = 0;
        MyTankController* grid = MyTankController::instance.Get();
        MyBullet* bullet = grid ? grid->GetNextBullet() : nullptr;
        if (!bullet) continue;
        SceneObject& o = bullet->Owner();
        o.SetParent(Block(), false);
        o.GetTransform().SetLocalScale({1, 1, 1});
        o.GetTransform().SetLocalPosition({0, 0, 0});
        bullet->InitBullet();
        bullet->SubAttack(GetRandomPointOnWay(), _attackDamage, _tankInfo);
    }
}
