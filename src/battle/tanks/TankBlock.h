#pragma once
// One block of the tank grid: holds at most one tank holder, carries the boss effect lying on it
// (jelly, fallen rock) and the boss target mark, and forwards its tank's select and drag events.
#include <functional>
#include <vector>

#include "battle/enemies/BossAttack.h"
#include "battle/tanks/TankInfo.h"
#include "engine/AtlasSprite.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}
class MyTank;
class MyTankParent;

class TankBlock : public engine::Component {
public:
    // Only E_EMPTY, E_FULL and the passing E_UPGRADE are used.
    enum class E_TANKBLOCK_STATE { E_EMPTY = 0, E_FULL = 1, E_COMBIANTION = 2, E_UPGRADE = 3, E_LOCK = 4 };
    using BOSS_ATTACK_TYPE = BossAttack::BOSS_ATTACK_TYPE;

    ~TankBlock() override;

    E_TANKBLOCK_STATE tankblockState() const { return _tankblockState; }
    BOSS_ATTACK_TYPE curBossAttackType() const { return _curDebuffType; }
    MyTankParent* myTank() const { return _myTank.Get(); }
    int row() const { return _row; }
    int column() const { return _column; }

    // Bound to the grid controller.
    std::function<void(MyTank*)> Del_TankSelected = [](MyTank*) {};
    std::function<void(TankBlock*, MyTankParent*)> Del_MoveNearestPlaceStart = [](TankBlock*, MyTankParent*) {};
    std::function<void(TankBlock*)> Del_MoveNearestPlaceFinish = [](TankBlock*) {};

    engine::Ref<engine::SceneObject> _targetImageObj;  // child "TargetImage"
    std::vector<int> targetBoss;                       // bosses aiming at this block
    engine::Ref<engine::SceneObject> _blockBossAttack;  // child "BossAttackType"
    // Entry (effect - 1): jelly, fallen rock.
    std::vector<engine::AtlasSprite> _blockBossAttackedImage;

    void Init(int n_column, int n_row);
    void InputTank(MyTankParent* tempTank);
    void OutputTank(bool bResetGame);
    void UpgradeTanksPlace();
    void RefreshPlace();
    void BossAttacked(BOSS_ATTACK_TYPE bossAttackType, TankInfoPtr inNewTankinfo);
    void SetTankBlockState(E_TANKBLOCK_STATE tankBlockState, bool bReset);
    void BecomeBossTarget(bool bBecomeTarget, int bossUniqIndex);
    void SendAroundTankBloackInfo(const std::vector<TankBlock*>& aroundBlockList);
    // Clears a lying boss effect (a merge frees a jellied tank).
    void ClearBossAttack();
    // A new battle: no rock, jelly or target mark is left from the last one.
    void ResetBossEffects();

    void OnEventTankMoveStart();
    void OnEventTankMoveFinish(bool bIIlegalPosition);
    void OnEventTankSelected(MyTankParent* selectedTank);

private:
    engine::Routine CoHideFallenRock();
    void ShowBossAttackImage(BOSS_ATTACK_TYPE type, bool animate);
    void HideBossAttackImage();
    void SetHolder(MyTankParent* holder);
    void SetDebuff(BOSS_ATTACK_TYPE type);

    E_TANKBLOCK_STATE _tankblockState = E_TANKBLOCK_STATE::E_EMPTY;
    BOSS_ATTACK_TYPE _curDebuffType = BOSS_ATTACK_TYPE::E_NONE;
    int _row = 0;
    int _column = 0;
    engine::Ref<MyTankParent> _myTank;
    engine::RoutineId _coHideFallenRock;
};
