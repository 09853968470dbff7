#pragma once
// The moving end of a laser beam: starts on the monster the beam was fired at and runs backwards
// along the road for the beam's duration.

#include "battle/tanks/TankInfo.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class EnemyTank;

class LaserTankMover : public engine::Component {
public:
    engine::Ref<EnemyTank> _target;
    int _damage = 0;
    TankInfoPtr _tankinfo;
    float _elapsedTime = 0;
    float _during = 0;
    bool _bBlocked = false;  // set when the beam hits a block, read by nobody
    bool bDone = true;  // finished and free for reuse

    void SetMover(EnemyTank* target, int damage, const TankInfoPtr& tankinfo);
    void Hide();
    void SetBlocked(bool bSetBlockState) { _bBlocked = bSetBlockState; }

private:
    engine::Routine CoTimer();
    engine::Routine CoFollowtheWay();

    engine::RoutineId _coTimer;
    engine::RoutineId _coFollowtheWay;
};
