#pragma once
// The player's side of the battle field: the grid of blocks, buying, moving, merging, recycling and
// reinforcing tanks, the buff broadcast, boss hits on blocks, and the pools of bullets, bullet
// effects and laser markers that the tanks share.
#include <functional>
#include <string>
#include <vector>

#include "battle/enemies/BossAttack.h"
#include "battle/tanks/TankInfo.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "core/BaseController.h"

namespace engine {
class SceneObject;
class GridLayout;
}  // namespace engine
class CameraShake;
class EnemyTank;
class LaserTankMover;
class MyBullet;
class MyTank;
class MyTankParent;
class TankBlock;

class MyTankController : public BaseController {
public:
    static inline engine::Ref<MyTankController> instance;

    ~MyTankController() override;

    // Bound by GameController.
    std::function<void(MyTank*)> Del_TankSelected;  // nullptr deselects
    std::function<void(int)> Del_TankMerge;        // tank table index of the merged kind
    std::function<void(int)> Del_TankAttacked;     // tank table index of a tank a boss destroyed

    // Scene data.
    int rowCount = 0;
    int columnCount = 0;
    std::string TankBlockPrefab;  // template paths
    std::string TankPrefab;
    std::string MyBullet;
    std::string laserMover;
    // The tornado's effect template and the name its pooled objects carry.
    std::string tornadoEffect;
    std::string tornadoEffectName;

    std::vector<engine::Ref<LaserTankMover>> laserMoverList;
    engine::Ref<engine::SceneObject> bulletArea;

    void Init() override;
    void InitCache() override;

    // False when no block is free.
    bool CreateMyTank(int tableindex);
    // The blocks a purchase may fill: empty and not under a fallen rock.
    std::vector<TankBlock*> FreeBlocks() const;
    void RemoveMyTank(MyTank* del_tank);
    void OnEventTankReinforce(int tankIndex);
    void OnEventSelectTank(MyTank* selectedTank);
    void MoveNearestPlaceStart(TankBlock* tankBlock, MyTankParent* moveTank);
    void MoveNearestPlaceFinish(TankBlock* moveTankBlock);
    void HideDuplicateTank();
    void BossAttackMyTank(BossAttack::BOSS_ATTACK_TYPE bossAttackType, int bossUniqIndex, TankBlock* del_Block, TankInfoPtr inNewTankinfo);
    // The E_FULL blocks that hold a tank, column by column.
    std::vector<TankBlock*> GetActiveTankBlock() const;
    void EnemyTankDead(EnemyTank* deadEnemyTank);
    void Shake();
    void BroadcastBuffInfo();

    // Pools.
    ::MyBullet* GetNextBullet();
    engine::SceneObject* GetRecycleBulletEffect(const std::string& name, const std::string& stringPath);
    LaserTankMover* GetLaserMoverObject(engine::SceneObject* parent);

    // Empties the grid; GameController waits for it.
    engine::Routine ResetGame();

    // Block (column c, row r), or nullptr outside the grid.
    TankBlock* GetBlock(int column, int row) const;
    // Every block by [column][row], for readers of the whole grid each frame.
    const std::vector<std::vector<engine::Ref<TankBlock>>>& blocks() const { return _tankArray; }
    MyTankParent* duplicateTank() const { return _duplicateTank.Get(); }
    engine::SceneObject* gridTrans() const { return _gridTrans.Get(); }
    engine::SceneObject* freeTankArea() const { return _freeTankArea.Get(); }

private:
    void InitArea();
    std::vector<TankBlock*> SendAroundBlockInfo(const TankBlock& block) const;
    void BlockToFreeArea(MyTankParent& holder);

    engine::Ref<engine::SceneObject> _gridTrans;
    std::vector<std::vector<engine::Ref<TankBlock>>> _tankArray;  // [column][row]
    engine::Ref<engine::SceneObject> _freeTankArea;
    engine::Ref<MyTankParent> _duplicateTank;
    engine::Ref<CameraShake> _shake;
    int _tankUniqIndex = 0;
    // Every bullet made so far: mines lie in the enemy container, out of the bullet area's reach.
    std::vector<engine::Ref<::MyBullet>> _allBullets;
};
