#pragma once
// The enemy side of a battle: loads the chapter's spawn script, spawns the monsters of one second
// of a wave when the wave clock asks, keeps the living list and the counts, ends the battle when
// the field is full or the last wave is cleared, kills half the field on a continue, and places
// the barrier blocks of block-raising bosses on the anchors of "BlockArea".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/DataTable.h"
#include "data/MonsterData.h"
#include "engine/Ref.h"
#include "core/BaseController.h"

namespace engine {
class Image;
class SceneObject;
class Transform;
}  // namespace engine
class CameraShake;
class EnemyTank;
class EnemyBossBase;

class EnemyController : public BaseController {
public:
    static inline engine::Ref<EnemyController> instance;

    // Template paths (scene data): the ordinary monster, the bosses by skill type (entry k for
    // skill type k + 1) and the barrier block.
    std::string _enemyTankPrefab;
    std::vector<std::string> _bossTankPrefab;
    std::string _attackBlock;

    std::function<void(EnemyTank*)> Del_EnemyDied = [](EnemyTank*) {};
    std::function<void(bool)> Del_GameEnd = [](bool) {};
    std::function<void(int)> Del_EnemyCountRefresh = [](int) {};

    // True while a battle runs; deaths are only counted while it is set.
    bool bPlay = false;
    DataTable::WaveScript dic_StageMonsterData;
    int nnn = 0;  // serial for naming barrier blocks

    void Init() override;
    void InitCache() override;

    // Loads the spawn script of chapter index `chapterindex` (0-based; EVENTMAP_INDEX is the event
    // map) and its gate picture.
    void SetChapterInfo(int chapterindex);
    void StartGame() { bPlay = true; }
    // Clears the field without death events or rewards.
    engine::Routine ResetGame();
    // Starts the spawn of second `waveSec` of wave `wave` (several may run at once).
    void CreateEnemyTank(int wave, int waveSec);
    // The death handler bound to every spawned unit.
    void EnemyTankDie(EnemyTank* deadTank);
    // Kills half of the living ordinary monsters one by one, then calls `callback`.
    void DeadEnemyHalf(std::function<void()> callback);

    std::int16_t enemyDestroyCount() const { return _enemyDestroyCount; }
    std::int16_t enemyCreateCount() const { return _enemyCreaetCount; }
    // The living units, in spawn order.
    std::vector<EnemyTank*> enemyList() const;
    int enemyCount() const { return static_cast<int>(_enemyList.size()); }
    // The first living boss in spawn order, or nullptr; the HUD asks every frame.
    EnemyTank* LivingBoss() const;
    int chapterIndex() const { return _chapterIndex; }

    void Shake();
    void BossBlockSkill(EnemyBossBase* bossinfo);
    void CreateBlock(engine::Transform* transBlock, int param);
    // Anchors without a barrier block now.
    int emptyBlockCount() const { return static_cast<int>(_emptyBlockList.size()); }
    int blockAnchorCount() const;
    engine::Transform* enemyParents() const;

protected:
    // The debugging key Z raises one to five barrier blocks of 50 hits.
    void Update() override;

private:
    engine::Routine CoCreateEnemyTank(int wave, int waveSec);
    engine::Routine CoDeadEnemyHalf(std::function<void()> callback);
    EnemyTank* SpawnOne(const ChapterMonsterAppearData& entry, std::size_t next);
    EnemyTank* TakeOrdinaryUnit();
    void PlaceBlocks(int count, int hits);

    engine::Ref<CameraShake> _shake;
    std::int16_t _enemyCreaetCount = 0;
    std::int16_t _enemyDestroyCount = 0;
    engine::Ref<engine::SceneObject> _trans_EnemyParents;
    engine::Ref<engine::SceneObject> _blockParent;
    std::vector<std::vector<engine::Ref<engine::SceneObject>>> _blockRoot;
    std::vector<engine::Ref<engine::SceneObject>> _emptyBlockList;
    int _chapterIndex = 0;
    engine::Ref<engine::Image> _subBg;
    std::vector<engine::Ref<EnemyTank>> _enemyList;
    // The bosses of _enemyList in the same order, so that the boss bar need not walk the crowd.
    std::vector<engine::Ref<EnemyTank>> _bossList;
    std::vector<engine::RoutineId> _spawnRoutines;
};
