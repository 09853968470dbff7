/*
 * Runs the enemy side of a battle from spawn to death. CreateEnemyTank starts one routine per
 * script second, which feeds SpawnOne at short intervals; SpawnOne reuses a dead unit or
 * instantiates one, binds its death callback, and lists it. A death comes back through
 * EnemyTankDie, which updates the lists and counts and can end the battle, but only while bPlay is
 * set. ResetGame stops the spawn routines and empties the field, so StartGame has to follow before
 * deaths count again. Barrier blocks draw their anchors from a shared free list, and each block
 * returns its anchor when it disappears.
 */
#include "battle/enemies/EnemyController.h"

#include <algorithm>

#include "battle/enemies/AttackBlock.h"
#include "battle/hud/CameraShake.h"
#include "battle/enemies/EnemyBossBase.h"
#include "battle/enemies/EnemyBossType1.h"
#include "battle/enemies/EnemyBossType2.h"
#include "battle/enemies/EnemyBossType3.h"
#include "battle/enemies/EnemyBossType4.h"
#include "battle/enemies/EnemyTank.h"
#include "battle/GameController.h"
#include "battle/shots/MyBullet.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "core/ConstValue.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using engine::SceneObject;

namespace {

constexpr int kDebugBlockHits = 50;

// Without a GameController the battle counts as running, so spawning isn't held up.
bool Paused() {
    GameController* game = GameController::instance.Get();
    return game && game->bPause();
}

// The unit component a boss template must carry for its skill type.
EnemyTank* BossUnit(SceneObject& object, int skillType) {
    // Returns null both for a skill type outside 1 to 4 and for a template that lacks the matching
    // component; SpawnOne treats the two alike and destroys the object.
    switch (skillType) {
        case 1: return object.GetComponent<EnemyBossType1>();
        case 2: return object.GetComponent<EnemyBossType2>();
        case 3: return object.GetComponent<EnemyBossType3>();
        case 4: return object.GetComponent<EnemyBossType4>();
        default: return nullptr;
    }
}

}  // namespace

void EnemyController::Init() {
    BaseController::Init();
    StartRoutine(ResetGame());
}

// The block lists are emptied before they are filled, so a second call doesn't enter the same
// anchors twice.
void EnemyController::InitCache() {
    instance = this;
    _trans_EnemyParents = Owner().FindChild("EnemyParents");
    _blockRoot.clear();
    _emptyBlockList.clear();
    _blockParent = nullptr;
    if (SceneObject* area = Owner().FindChild("BlockArea")) {
        _blockParent = area->FindChild("BlockParent");
        for (std::size_t i = 0; i < area->ChildCount(); ++i) {
            SceneObject* group = area->Child(i);
            // The blocks' own container holds blocks, never anchors.
            if (group == _blockParent.Get()) continue;
            // Every child of BlockArea except the container is one row of anchors. Each anchor
            // goes into its row for counting and into the free list, since no block stands on it
            // yet.
            auto& row = _blockRoot.emplace_back();
            for (std::size_t j = 0; j < group->ChildCount(); ++j) {
                row.emplace_back(group->Child(j));
                _emptyBlockList.emplace_back(group->Child(j));
            }
        }
    }
    if (SceneObject* gate = Owner().FindChild("Enterance")) _subBg = gate->GetComponent<engine::Image>();
}

void EnemyController::SetChapterInfo(int chapterindex) {
    // Chapter indices start at 0, but the tables and gate pictures count from 1: index 0 loads
    // chapter 1 and shows "common_frame_gate1". If the tables are absent, the earlier script stays
    // loaded.
    _chapterIndex = chapterindex;
    if (TableController* tables = TableController::instance.Get(); tables && tables->dataTable)
        dic_StageMonsterData = tables->dataTable->GetChapterData(chapterindex + 1);
    if (_subBg) {
        const std::string sprite = chapterindex < ConstValue::EVENTMAP_INDEX
                                       ? "common_frame_gate" + std::to_string(chapterindex + 1)
                                       : std::string("common_frame_gate_event");
        _subBg->SetSprite(engine::AtlasSprite{"Bg", sprite});
    }
}

engine::Routine EnemyController::ResetGame() {
    // Spawn routines stop first, as one left running would put new monsters on the field being
    // cleared.
    for (auto& id : _spawnRoutines) StopRoutine(id);
    _spawnRoutines.clear();
    bPlay = false;
    if (SceneObject* parents = _trans_EnemyParents.Get()) {
        // Hiding a boss can remove its object from the parent, so the walk goes over a copy of the
        // child list. The references also let an entry that has gone in the meantime be skipped.
        std::vector<engine::Ref<SceneObject>> children;
        for (std::size_t i = 0; i < parents->ChildCount(); ++i) children.emplace_back(parents->Child(i));
        for (auto& child : children) {
            if (!child) continue;
            if (EnemyTank* unit = child->GetComponent<EnemyTank>()) {
                // Damage of -1 is the silent exit in EnemyTank::Attacked: the unit is marked dead
                // and deactivated without calling Del_EnemyDie. Ordinary units stay under the
                // parent, ready for TakeOrdinaryUnit.
                unit->Attacked(-1, nullptr, nullptr, false);
                // A boss is never reused, so a reset removes its object as its death would.
                if (unit->bBoss()) unit->HideEnemy();
            } else if (MyBullet* mine = child->GetComponent<MyBullet>()) {
                // Mines lying on the road belong to the battle that is being cleared.
                if (!mine->isEnable()) mine->Hide();
            }
        }
    }
    // The living list goes with the units, or a retried battle could never see its field cleared.
    _enemyList.clear();
    _bossList.clear();
    // Both counters must be reset together, because SpawnOne takes the number of living units from
    // their difference.
    _enemyCreaetCount = 0;
    _enemyDestroyCount = 0;
    Del_EnemyCountRefresh(0);
    co_await engine::NextFrame{};
}

void EnemyController::CreateEnemyTank(int wave, int waveSec) {
    // Finished routines are dropped here, so the list doesn't grow with every second of every
    // wave.
    std::erase_if(_spawnRoutines, [this](engine::RoutineId id) { return !IsRoutineRunning(id); });
    engine::RoutineId id = StartRoutine(CoCreateEnemyTank(wave, waveSec));
    // A second without a script entry has nothing to wait for; a routine that is already over
    // needn't be kept for ResetGame to stop.
    if (IsRoutineRunning(id)) _spawnRoutines.push_back(id);
}

engine::Routine EnemyController::CoCreateEnemyTank(int wave, int waveSec) {
    const auto* seconds = dic_StageMonsterData.Find(wave);
    const ChapterMonsterAppearData* found = seconds ? seconds->Find(waveSec) : nullptr;
    if (!found) co_return;
    // The entry is copied because the routine sleeps between spawns, and SetChapterInfo may
    // replace the script meanwhile, which would leave the pointer dangling.
    const ChapterMonsterAppearData entry = *found;
    std::size_t next = 0;
    float wait = 0;
    while (next < entry.enemyAppearList.size()) {
        // Paused frames add nothing to the wait, so a pause neither shortens the gap between
        // monsters nor releases several at once.
        if (Paused()) {
            co_await engine::NextFrame{};
            continue;
        }
        wait += engine::Time::DeltaTime();
        // Units are at least 0.1 s of unpaused time apart. With frames of 0.04 s the sum runs
        // 0.04, 0.08, 0.12, so the third frame spawns.
        if (wait >= 0.1f) {
            // A monster that can't be made gives null, yet the index still advances, so one bad
            // entry doesn't block the rest.
            engine::Ref<EnemyTank> unit = SpawnOne(entry, next);
            ++next;
            co_await engine::NextFrame{};
            // InitTank cleared bReady, and it is set a frame after the spawn. The unit may have
            // died or been destroyed during that frame, hence the reference and the check.
            if (unit && !unit->isDead()) unit->bReady = true;
            wait = 0;
        }
        co_await engine::NextFrame{};
    }
}

// Dead ordinary units stay as children of the parent and serve as a pool. A new object is
// instantiated only when none of them qualifies, so the caller must set up all state again.
EnemyTank* EnemyController::TakeOrdinaryUnit() {
    SceneObject* parents = _trans_EnemyParents.Get();
    if (!parents) return nullptr;
    for (std::size_t i = 0; i < parents->ChildCount(); ++i) {
        SceneObject* child = parents->Child(i);
        EnemyTank* unit = child->GetComponent<EnemyTank>();
        // Bosses are destroyed at death, and a unit that died while the battle was idle is still
        // listed; neither may come back as a new monster.
        if (!unit || !unit->isDead() || unit->bBoss() || child->IsPendingDestroy()) continue;
        // Bosses are also excluded by their class, whatever bBoss() reports.
        if (dynamic_cast<EnemyBossBase*>(unit)) continue;
        if (std::any_of(_enemyList.begin(), _enemyList.end(), [unit](const engine::Ref<EnemyTank>& e) { return e == unit; }))
            continue;
        return unit;
    }
    SceneObject* made = engine::Engine::Current().Res().Instantiate(_enemyTankPrefab, parents);
    return made ? made->GetComponent<EnemyTank>() : nullptr;
}

EnemyTank* EnemyController::SpawnOne(const ChapterMonsterAppearData& entry, std::size_t next) {
    SceneObject* parents = _trans_EnemyParents.Get();
    TableController* tables = TableController::instance.Get();
    if (!parents || !tables || !tables->dataTable) return nullptr;
    const int index = entry.enemyAppearList[next];
    const MonsterData* record = tables->dataTable->GetEnemies(index);
    if (!record) {
        // The data checks refuse such scripts; a monster that cannot be made is skipped.
        Utils::LogError("EnemyController: monster " + std::to_string(index) + " is not in the monster table");
        return nullptr;
    }
    const MonsterData monsterInfo = *record;
    const bool boss = monsterInfo.skillType != 0;
    EnemyTank* unit = nullptr;
    if (boss) {
        const int k = monsterInfo.skillType - 1;
        if (k < 0 || k >= static_cast<int>(_bossTankPrefab.size())) {
            // Skill type 3 uses template entry 2. Negative types, and types beyond the configured
            // templates, end up here instead of indexing outside the vector.
            Utils::LogError("EnemyController: no boss template for skill type " + std::to_string(monsterInfo.skillType));
            return nullptr;
        }
        SceneObject* made = engine::Engine::Current().Res().Instantiate(_bossTankPrefab[static_cast<std::size_t>(k)], parents);
        if (!made) return nullptr;
        unit = BossUnit(*made, monsterInfo.skillType);
        if (!unit) {
            Utils::LogError("EnemyController: boss template " + _bossTankPrefab[static_cast<std::size_t>(k)] +
                            " has no EnemyBossType" + std::to_string(monsterInfo.skillType));
            // Without its unit component the object would never enter _enemyList, so it is removed
            // at once.
            made->Destroy();
            return nullptr;
        }
        made->SetAsLastSibling();
    } else {
        unit = TakeOrdinaryUnit();
        if (!unit) return nullptr;
    }
    SceneObject& object = unit->Owner();
    engine::Transform& t = object.GetTransform();
    // Parks the unit far off until SetCommonData moves it to the start of the road; a reused unit
    // would otherwise still be where it died.
    t.SetLocalPosition({0, 1000, 0});
    const float scale = boss ? 1.0f : 0.8f;
    t.SetLocalScale({scale, scale, 1});
    object.SetName("Enemy_" + std::to_string(_enemyCreaetCount));

    engine::Ref<EnemyController> self(this);
    // The callback holds a reference to the controller, so a death after the controller has gone
    // does nothing.
    unit->Del_EnemyDie = [self](EnemyTank* dead) {
        if (self) self->EnemyTankDie(dead);
    };
    // InitTank must come before SetTankData: it finds the components and builds the road clips
    // that SetTankData then starts playing.
    unit->InitTank(nullptr);
    const int level = next < entry.enemyLevelList.size() ? entry.enemyLevelList[next] : 0;
    // The chapter number later selects the picture atlas. Bosses derive it from their own index,
    // and event map monsters from groups of five: index 12 gives 12 / 5 + 1 = 3.
    int chapterNum = _chapterIndex + 1;
    if (boss)
        chapterNum = index - ConstValue::BOSS_INDEX_OFFSET;
    else if (_chapterIndex == ConstValue::EVENTMAP_INDEX)
        chapterNum = index / 5 + 1;
    unit->SetTankData(monsterInfo, level, chapterNum);

    ++_enemyCreaetCount;
    // With 12 created and 5 destroyed, 7 are living, this unit included. It isn't in _enemyList
    // yet, so handlers called from here don't find it through enemyList().
    const int living = _enemyCreaetCount - _enemyDestroyCount;
    Del_EnemyCountRefresh(living);
    // Reaching the limit already loses the battle; it needn't be exceeded.
    if (living >= ConstValue::MAX_MONSTER_COUNT) {
        Utils::Log("Monster is full");
        Del_GameEnd(false);
    }
    if (monsterInfo.bFlying || index > ConstValue::BOSS_INDEX_OFFSET)
        object.SetAsLastSibling();
    else
        object.SetAsFirstSibling();
    _enemyList.emplace_back(unit);
    if (boss) _bossList.emplace_back(unit);
    return unit;
}

void EnemyController::EnemyTankDie(EnemyTank* deadTank) {
    // Deaths outside a running battle change neither the counts nor the lists, and raise no event.
    if (!bPlay || !deadTank) return;
    ++_enemyDestroyCount;
    auto gone = [deadTank](const engine::Ref<EnemyTank>& e) { return !e || e == deadTank; };
    // The unit leaves the lists before any handler runs, so the count reported next no longer
    // includes it. References to destroyed units are swept out on the same pass.
    std::erase_if(_enemyList, gone);
    if (deadTank->bBoss()) std::erase_if(_bossList, gone);
    Del_EnemyCountRefresh(static_cast<int>(_enemyList.size()));
    // Handlers run before HideEnemy, while the dead unit is still in place for them to read.
    Del_EnemyDied(deadTank);
    deadTank->HideEnemy();
    GameController* game = GameController::instance.Get();
    if (game && game->bLastWave() && _enemyList.empty()) Del_GameEnd(true);
}

// The quota comes from the starting list size, bosses included: 7 units give 7 / 2 = 3 kills.
// Fewer die if the ordinary units run out, and with one unit or none nothing dies, but the
// callback still runs.
void EnemyController::DeadEnemyHalf(std::function<void()> callback) {
    const int size = static_cast<int>(_enemyList.size());
    Utils::Log("Remove Half start");
    if (size > 1) {
        int killed = 0;
        auto ordinaryLeft = [this] {
            return std::any_of(_enemyList.begin(), _enemyList.end(),
                               [](const engine::Ref<EnemyTank>& e) { return e && !e->bBoss() && !e->isDead(); });
        };
        while (killed < size / 2 && ordinaryLeft()) {
            // SetDead leads back to EnemyTankDie, which shrinks _enemyList during a battle, so the
            // range is taken afresh for each draw. A draw that hits a boss or a dead unit is
            // repeated; ordinaryLeft guarantees there is still something to find.
            const int i = engine::Random::Shared().Range(0, static_cast<int>(_enemyList.size()));
            EnemyTank* unit = _enemyList[static_cast<std::size_t>(i)].Get();
            if (!unit || unit->bBoss() || unit->isDead()) continue;
            unit->SetDead();
            ++killed;
        }
    }
    Utils::Log("Remove Half Success");
    if (callback) callback();
}

// Returns a separate list, so a caller can kill units while walking it even though each death
// edits _enemyList.
std::vector<EnemyTank*> EnemyController::enemyList() const {
    std::vector<EnemyTank*> out;
    for (auto& e : _enemyList)
        if (e) out.push_back(e.Get());
    return out;
}

EnemyTank* EnemyController::LivingBoss() const {
    // A boss that died while bPlay was off is still listed, so its state is checked as well.
    for (const engine::Ref<EnemyTank>& e : _bossList)
        if (EnemyTank* unit = e.Get(); unit && !unit->isDead()) return unit;
    return nullptr;
}

void EnemyController::Shake() {
    // The component is looked up, or added if the object has none, on the first shake and then
    // kept.
    if (!_shake) {
        CameraShake* shake = GetComponent<CameraShake>();
        _shake = shake ? shake : &Owner().AddComponent<CameraShake>();
    }
    _shake->PlayShake();
}

void EnemyController::PlaceBlocks(int count, int hits) {
    for (int k = 0; k < count && !_emptyBlockList.empty(); ++k) {
        const int i = engine::Random::Shared().Range(0, static_cast<int>(_emptyBlockList.size()));
        engine::Ref<SceneObject> anchor = _emptyBlockList[static_cast<std::size_t>(i)];
        // The anchor leaves the free list before its block is made, so two blocks can't be drawn
        // onto the same spot.
        _emptyBlockList.erase(_emptyBlockList.begin() + i);
        if (anchor) CreateBlock(&anchor->GetTransform(), hits);
    }
}

void EnemyController::BossBlockSkill(EnemyBossBase* bossinfo) {
    if (_emptyBlockList.empty() || !bossinfo) return;
    const MonsterData& info = bossinfo->monsterInfo();
    // The upper bound of Range is exclusive, hence the + 1: limits of 2 and 4 draw 2, 3 or 4. The
    // result is then capped by the number of free anchors, and param1 becomes the hits of each
    // block.
    const int drawn = engine::Random::Shared().Range(info.targetCount_min, info.targetCount_max + 1);
    PlaceBlocks(std::min(drawn, static_cast<int>(_emptyBlockList.size())), info.param1);
}

void EnemyController::Update() {
    if (_emptyBlockList.empty() || !engine::Engine::Current().Keys().GetKeyDown(engine::KeyCode::Z)) return;
    const int drawn = engine::Random::Shared().Range(1, 6);
    PlaceBlocks(std::min(drawn, static_cast<int>(_emptyBlockList.size())), kDebugBlockHits);
}

// Takes an inactive block with bEnable set from the container before instantiating another. The
// caller has already removed the anchor from the free list.
void EnemyController::CreateBlock(engine::Transform* transBlock, int param) {
    SceneObject* blockParent = _blockParent.Get();
    if (!blockParent || !transBlock) return;
    AttackBlock* block = nullptr;
    for (std::size_t i = 0; i < blockParent->ChildCount() && !block; ++i) {
        SceneObject* child = blockParent->Child(i);
        AttackBlock* candidate = child->GetComponent<AttackBlock>();
        if (candidate && !child->ActiveSelf() && candidate->bEnable) block = candidate;
    }
    if (!block) {
        SceneObject* made = engine::Engine::Current().Res().Instantiate(_attackBlock, blockParent);
        block = made ? made->GetComponent<AttackBlock>() : nullptr;
        if (!block) return;
    }
    block->Owner().SetName("AttackBlock_" + std::to_string(nnn));
    ++nnn;
    engine::Ref<EnemyController> self(this);
    engine::Ref<SceneObject> anchor(&transBlock->Owner());
    // Puts the anchor back on the free list when the block goes. A reused block gets a new
    // callback here, so it returns its present anchor and not the one before.
    block->Del_DISAPPEAR = [self, anchor](engine::Transform*) {
        if (self && anchor) self->_emptyBlockList.push_back(anchor);
    };
    SceneObject* group = transBlock->Owner().Parent();
    // The facing comes from the name of the group that holds the anchor, so those names in the
    // scene matter.
    const AttackBlock::E_BLOCK_TOWARD toward = AttackBlock::TowardOf(group ? group->Name() : std::string());
    block->SetBlock(transBlock, toward, param);
}

// Counts all anchors, occupied or not, unlike emptyBlockCount().
int EnemyController::blockAnchorCount() const {
    int n = 0;
    for (auto& row : _blockRoot) n += static_cast<int>(row.size());
    return n;
}

engine::Transform* EnemyController::enemyParents() const {
    return _trans_EnemyParents ? &_trans_EnemyParents->GetTransform() : nullptr;
}
