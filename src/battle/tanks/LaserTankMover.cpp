/*
 * Moves the marker that a laser beam points at. SetMover starts two routines side by side: one
 * walks the marker backwards along the waypoints, the other hides it when the time is up. Hide
 * sets bDone, which the beam reads to know that it must end.
 */
#include "battle/tanks/LaserTankMover.h"

#include "battle/BattleState.h"
#include "battle/enemies/EnemyTank.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

using engine::Vec3;

void LaserTankMover::SetMover(EnemyTank* target, int damage, const TankInfoPtr& tankinfo) {
    StopRoutine(_coTimer);
    StopRoutine(_coFollowtheWay);
    bDone = false;
    _target = target;
    _damage = damage;
    _tankinfo = tankinfo;
    _elapsedTime = 0;
    _bBlocked = false;
    _coTimer = StartRoutine(CoTimer());
    _coFollowtheWay = StartRoutine(CoFollowtheWay());
}

void LaserTankMover::Hide() {
    if (bDone) return;
    bDone = true;
    StopRoutine(_coTimer);
    StopRoutine(_coFollowtheWay);
    Owner().SetActive(false);
}

engine::Routine LaserTankMover::CoTimer() {
    // BuffValue is the marker's lifetime; with no tank it is 0.
    _during = _tankinfo ? _tankinfo->BuffValue() : 0.0f;
    co_await BattleState::WaitBattleTime(_elapsedTime, _during);
    Hide();
}

engine::Routine LaserTankMover::CoFollowtheWay() {
    const std::vector<Vec3> points = BattleState::WayPointsWorld();
    // Without waypoints the marker stands still, and the timer still ends it.
    if (points.empty()) co_return;
    const int count = static_cast<int>(points.size());
    const engine::SceneObject* parent = Owner().Parent();
    auto local = [parent](Vec3 world) { return parent ? parent->GetTransform().InverseTransformPoint(world) : world; };

    // Back to the waypoint where the target's current leg began, then on backwards.
    int goal = 0;
    if (EnemyTank* target = _target.Get()) {
        const int next = target->nextWayindex();
        // A target heading for waypoint 3 sends the marker to 2; one heading for 0 sends it to the
        // last.
        goal = next < 0 ? 0 : (next == 0 ? count - 1 : next - 1);
    }
    const float standard = Vec3::Distance(BattleState::WayStartWorld(), points[0]);
    Vec3 from = GetTransform().LocalPosition();
    Vec3 to = local(points[static_cast<std::size_t>(goal)]);
    // World lengths set the pace: half the start leg's length per second on every leg.
    float legLength = Vec3::Distance(GetTransform().Position(), points[static_cast<std::size_t>(goal)]);
    float u = 0;
    while (true) {
        if (!BattleState::Paused()) {
            // With a start leg of 10, a leg of 20 adds 0.25 to u per second and takes 4 s, which
            // is 5 units per second.
            u += legLength > 1e-6f ? engine::Time::DeltaTime() * (standard / legLength) * 0.5f : 1.0f;
            if (u >= 1.0f) {
                GetTransform().SetLocalPosition(to);
                u = 0;
                const Vec3 reached = points[static_cast<std::size_t>(goal)];
                from = to;
                // After waypoint 0 it goes on to the last one, so the walk has no end of its own.
                goal = goal == 0 ? count - 1 : goal - 1;
                to = local(points[static_cast<std::size_t>(goal)]);
                legLength = Vec3::Distance(reached, points[static_cast<std::size_t>(goal)]);
            } else {
                GetTransform().SetLocalPosition(Vec3::Lerp(from, to, u));
            }
        }
        co_await engine::NextFrame{};
    }
}
