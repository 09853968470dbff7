#pragma once
// The range circle of a tank on its block: searches a target by the kind's target rule, keeps or
// drops the current target, and reports to the tank through Del_SetTarget.
#include <functional>
#include <vector>

#include "data/TankBaseData.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class CircleCollider2D;
class Image;
}  // namespace engine
class EnemyTank;

class TankRange : public engine::Component {
public:
    // (target or nullptr, the target left the range)
    std::function<void(EnemyTank*, bool)> Del_SetTarget = [](EnemyTank*, bool) {};
    static constexpr double waitforSec = 0.5;

    engine::Ref<engine::CircleCollider2D> _circleCollider;
    engine::Ref<EnemyTank> _targetTank;
    TankBaseData _tankBaseData;
    engine::Ref<engine::Image> _image;
    float maxDistancetoTarget = 0;
    float nowDistanceToTarget = 0;

    void InitRange(const TankBaseData& tankBaseData);
    void ShowRange(bool bInShow);
    void SearchTarget();
    void StopSearchTarget();
    void CheckTarget();

    // Picks one of the monsters by the kind's rules; nullptr when none is eligible. In query order.
    EnemyTank* ChooseTarget(const std::vector<EnemyTank*>& candidates) const;
    EnemyTank* targetTank() const { return _targetTank.Get(); }

protected:
    void Awake() override;

private:
    engine::Routine CoSearchTarget();
    void MeasureDistance();

    engine::RoutineId _coSearchTarget;
};
