#pragma once
// The common base of the monsters on the road and the player's tanks on the grid: the dead flag,
// the set-up and hit slots, and the facing rule.
#include "battle/tanks/TankInfo.h"
#include "engine/Component.h"

namespace engine {
class Transform;
}

class TankBase : public engine::Component {
public:
    enum class TOWARD { LEFT = 0, BACK = 1, RIGHT = 2, FRONT = 3, NONE = 4 };

    bool _isDead = false;
    bool bInit = false;  // never set, so every InitTank finds its parts again

    bool isDead() const { return _isDead; }

    virtual void InitCache() {}
    virtual void InitTank(TankInfoPtr tankinfo);
    // One hit: the damage number and the hit effect of the attacking kind. Monsters add the rest.
    virtual void Attacked(int damage, engine::Transform* effectTarget, const TankInfoPtr& tankinfo, bool bDebuffAtack);

    // 0 < degree <= 180 faces left, anything else right.
    static TOWARD GetMyTankTowerd(float degree);
};
