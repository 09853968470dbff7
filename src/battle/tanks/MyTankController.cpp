/*
 * Keeps the grid of blocks and carries out what happens to the tanks on it: buying, dragging,
 * merging, removal, boss hits and reset. InitCache sizes _tankArray and InitArea fills it, so they
 * must run in that order; the other methods reach tanks through block, holder and body. A removed
 * tank loses its body, while its holder is parked in the free area for the next purchase. Buying,
 * reinforcing and finished drops end in BroadcastBuffInfo, which works the buffs out afresh.
 * Bullets and laser movers are pooled here as well.
 */
#include "battle/tanks/MyTankController.h"

#include <algorithm>

#include "battle/hud/CameraShake.h"
#include "battle/GameController.h"
#include "battle/tanks/LaserTankMover.h"
#include "battle/shots/MyBullet.h"
#include "battle/tanks/GridStamp.h"
#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankParent.h"
#include "battle/tanks/TankBlock.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "core/ConstValue.h"
#include "ui/Utils.h"

using namespace engine;
namespace Utils = CustomUtils::Utils;
using BOSS_ATTACK_TYPE = BossAttack::BOSS_ATTACK_TYPE;

namespace {

// Without a game controller the grid counts as in play, so dragging still works.
bool InPlay() {
    GameController* game = GameController::instance.Get();
    return !game || game->gameState() == GameController::E_GAMESTATE::E_PLAY;
}

// Gives null if the holder, its body or the info is absent. The pointer is borrowed from the body,
// so copy what is needed before that body is removed.
const TankInfo* InfoOf(const MyTankParent* holder) {
    const MyTank* body = holder ? holder->myTankBody() : nullptr;
    return body ? body->tankinfo().get() : nullptr;
}

}  // namespace

MyTankController::~MyTankController() { GridStamp::Bump(); }

void MyTankController::Init() {
    BaseController::Init();
    instance = this;
    // The grid is built only with a block template and positive counts; otherwise the cells stay
    // empty.
    if (!TankBlockPrefab.empty() && rowCount > 0 && columnCount > 0) InitArea();
}

void MyTankController::InitCache() {
    // Indexed by column, then row. The cells start as empty Refs, so GetBlock gives null until
    // InitArea fills them, and negative counts become an empty array.
    _tankArray.assign(static_cast<std::size_t>(std::max(columnCount, 0)),
                      std::vector<Ref<TankBlock>>(static_cast<std::size_t>(std::max(rowCount, 0))));
    GridStamp::Bump();
    _gridTrans = Owner().FindChild("TankGrid");
    bulletArea = Owner().FindChild("BulletArea");
    _freeTankArea = Owner().FindChild("FreeTankArea");
    if (!bulletArea) bulletArea = &Owner().CreateChild("BulletArea");
    if (!_freeTankArea) {
        _freeTankArea = &Owner().CreateChild("FreeTankArea");
        // Kept inactive, so holders parked under it are neither drawn nor running.
        _freeTankArea->SetActive(false);
    }

    SceneObject* duplicate = nullptr;
    // The drag copy lives on its own canvas. One already there under this name is reused; without
    // the canvas there is no copy, and drags then move nothing.
    if (Canvas* dragCanvas = Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::TankDragCanvas)) {
        duplicate = dragCanvas->Owner().FindChild("DuplicateTank");
        if (!duplicate && !TankPrefab.empty() && Engine::HasCurrent()) {
            duplicate = Engine::Current().Res().Instantiate(TankPrefab, &dragCanvas->Owner());
            if (duplicate) duplicate->SetName("DuplicateTank");
        }
    }
    _duplicateTank = duplicate ? duplicate->GetComponent<MyTankParent>() : nullptr;
    if (MyTankParent* dup = _duplicateTank.Get()) {
        dup->InitDuplicateTank();
        // Hidden until a drag: MoveNearestPlaceFinish takes an active copy as the sign that a drag
        // is under way.
        dup->Owner().SetActive(false);
    }
    instance = this;
}

void MyTankController::InitArea() {
    SceneObject* grid = _gridTrans.Get();
    if (!grid || !Engine::HasCurrent()) return;
    // Column-major cells: column c runs left to right, row r top to bottom, so that neighbours on
    // screen are neighbours in _tankArray (the buff broadcast depends on it).
    Vec2 cell{static_cast<float>(ConstValue::EACH_BLOCK_SIZE), static_cast<float>(ConstValue::EACH_BLOCK_SIZE)};
    Vec2 spacing{};
    if (auto* layout = grid->GetComponent<GridLayout>()) {
        // The layout's measures are read first, then it is switched off so that it cannot
        // rearrange the cells placed by hand below.
        cell = layout->cellSize;
        spacing = layout->spacing;
        layout->SetEnabled(false);
    }
    const Vec2 step = cell + spacing;
    for (int c = 0; c < columnCount; ++c) {
        for (int r = 0; r < rowCount; ++r) {
            SceneObject* made = Engine::Current().Res().Instantiate(TankBlockPrefab, grid);
            if (!made) return;
            // Numbered down each column: with 3 rows, column 2, row 1 is TankBlock_7.
            made->SetName("TankBlock_" + std::to_string(rowCount * c + r));
            Transform& t = made->GetTransform();
            t.SetLocalScale({1, 1, 1});
            t.SetSize(cell);
            // Centres the grid on its parent, with row 0 on top. With 5 columns and a step of 100,
            // x runs from -200 to 200; with 3 rows, y runs from 100 down to -100.
            t.SetLocalPosition({(static_cast<float>(c) - static_cast<float>(columnCount - 1) * 0.5f) * step.x,
                                (static_cast<float>(rowCount - 1) * 0.5f - static_cast<float>(r)) * step.y, 0});
            TankBlock* block = made->GetComponent<TankBlock>();
            if (!block) block = &made->AddComponent<TankBlock>();
            block->Init(c, r);
            // These callbacks capture this directly, so the controller has to outlive its blocks.
            block->Del_TankSelected = [this](MyTank* tank) { OnEventSelectTank(tank); };
            block->Del_MoveNearestPlaceStart = [this](TankBlock* b, MyTankParent* tank) { MoveNearestPlaceStart(b, tank); };
            block->Del_MoveNearestPlaceFinish = [this](TankBlock* b) { MoveNearestPlaceFinish(b); };
            _tankArray[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = block;
            GridStamp::Bump();
        }
    }
}

TankBlock* MyTankController::GetBlock(int column, int row) const {
    // Positions off the grid give null, which lets SendAroundBlockInfo ask past the edges. The
    // column is tested first because the row test needs that column's size.
    if (column < 0 || row < 0 || column >= static_cast<int>(_tankArray.size())) return nullptr;
    const auto& col = _tankArray[static_cast<std::size_t>(column)];
    if (row >= static_cast<int>(col.size())) return nullptr;
    return col[static_cast<std::size_t>(row)].Get();
}

// Parks the holder for CreateMyTank to use again. The block it came from is not told; callers that
// empty the block do so through OutputTank or BossAttacked.
void MyTankController::BlockToFreeArea(MyTankParent& holder) {
    SceneObject& o = holder.Owner();
    o.SetParent(_freeTankArea.Get(), false);
    o.SetActive(false);
}

// A block still under a boss effect is left out even when it is empty, so no new tank is placed
// there.
std::vector<TankBlock*> MyTankController::FreeBlocks() const {
    std::vector<TankBlock*> free;
    for (const auto& col : _tankArray)
        for (const Ref<TankBlock>& ref : col)
            if (TankBlock* block = ref.Get();
                block && block->tankblockState() == TankBlock::E_TANKBLOCK_STATE::E_EMPTY &&
                block->curBossAttackType() == BOSS_ATTACK_TYPE::E_NONE)
                free.push_back(block);
    return free;
}

// The table row and a free block are both checked before anything is changed, so a false result
// leaves the grid and the numbering as they were.
bool MyTankController::CreateMyTank(int tableindex) {
    const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
    const TankBaseData* baseData = tables ? tables->GetTankData(tableindex) : nullptr;
    if (!baseData) {
        Utils::LogError("TankBaseData: no row with index " + std::to_string(tableindex) + "; no tank bought");
        return false;
    }
    const std::vector<TankBlock*> free = FreeBlocks();
    if (free.empty()) return false;
    // The upper bound is exclusive and the list is not empty here, so the index is valid.
    TankBlock* block = free[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(free.size())))];

    MyTankParent* holder = nullptr;
    // Takes the first parked holder; a new one is instantiated only when none is left.
    if (SceneObject* area = _freeTankArea.Get())
        for (std::size_t i = 0; i < area->ChildCount() && !holder; ++i)
            holder = area->Child(i)->GetComponent<MyTankParent>();
    if (!holder) {
        SceneObject* made = Engine::Current().Res().Instantiate(TankPrefab, &block->Owner());
        holder = made ? made->GetComponent<MyTankParent>() : nullptr;
        if (!holder) {
            Utils::LogError("tank holder template \"" + TankPrefab + "\" has no MyTankParent; no tank bought");
            return false;
        }
    }
    SceneObject& o = holder->Owner();
    // Brings a reused holder out of the free area and clears the scale and offset it may still
    // have from its last place.
    o.SetParent(&block->Owner(), false);
    o.GetTransform().SetLocalScale({1, 1, 1});
    o.GetTransform().SetLocalPosition({0, 0, 0});
    o.SetActive(true);

    // Raised before use, so the first tank of a battle is number 1. Kind and merge level can be
    // the same on several tanks; this number tells them apart.
    _tankUniqIndex += 1;
    auto info = std::make_shared<TankInfo>(*baseData, _tankUniqIndex);
    holder->InitTank();
    holder->SetTankData(info);
    block->InputTank(holder);
    // Runs after InputTank, so the new tank both receives its neighbours' buffs and gives its own.
    BroadcastBuffInfo();
    return true;
}

void MyTankController::RemoveMyTank(MyTank* del_tank) {
    const TankInfo* target = del_tank ? del_tank->tankinfo().get() : nullptr;
    if (!target) return;
    for (const auto& col : _tankArray)
        for (const Ref<TankBlock>& ref : col) {
            TankBlock* block = ref.Get();
            MyTankParent* holder = block ? block->myTank() : nullptr;
            const TankInfo* info = InfoOf(holder);
            // Compared by number and not by body pointer, so another body carrying the same info
            // finds the tank too.
            if (!info || info->tankUniqIndex != target->tankUniqIndex) continue;
            if (MyTank* body = holder->myTankBody()) body->TankDead();
            BlockToFreeArea(*holder);
            block->OutputTank(false);
            // Numbers are unique on the grid, so the search ends at the first match.
            return;
        }
}

void MyTankController::OnEventTankReinforce(int tankIndex) {
    for (const auto& col : _tankArray)
        for (const Ref<TankBlock>& ref : col) {
            TankBlock* block = ref.Get();
            MyTankParent* holder = block ? block->myTank() : nullptr;
            const TankInfo* info = InfoOf(holder);
            if (info && info->tankBaseData.tankindex == tankIndex) holder->ReinforceTank();
        }
    // Reinforcing changes the base damage, so the buffs are applied again on top of the new
    // values.
    BroadcastBuffInfo();
}

void MyTankController::OnEventSelectTank(MyTank* selectedTank) {
    if (Del_TankSelected) Del_TankSelected(selectedTank);
}

void MyTankController::MoveNearestPlaceStart(TankBlock* tankBlock, MyTankParent* moveTank) {
    if (!InPlay() || !tankBlock || !moveTank) return;
    MyTankParent* duplicate = _duplicateTank.Get();
    const MyTank* movingBody = moveTank->myTankBody();
    // Without a copy to show or an info to copy the drag does not begin, and no tank is dimmed.
    if (!duplicate || !movingBody || !movingBody->tankinfo()) return;
    const TankInfoPtr& moving = movingBody->tankinfo();
    // The copy gets the same info as the dragged tank, which is how BossAttackMyTank recognises a
    // hit on a tank in mid-drag.
    duplicate->SetTankData(moving);
    for (const auto& col : _tankArray)
        for (const Ref<TankBlock>& ref : col) {
            TankBlock* block = ref.Get();
            MyTankParent* holder = block ? block->myTank() : nullptr;
            MyTank* body = holder ? holder->myTankBody() : nullptr;
            const TankInfo* info = body ? body->tankinfo().get() : nullptr;
            if (!info) continue;
            // Dims the tanks that cannot merge with the dragged one: another kind, or the same
            // kind at another level. MoveNearestPlaceFinish takes the dimming off again.
            if (info->tankMergeLv != moving->tankMergeLv || info->tankBaseData.tankindex != moving->tankBaseData.tankindex)
                body->SetColor(ConstValue::DISABLE_COLOR);
        }
    if (MyTank* body = moveTank->myTankBody()) body->SetColor(Color::White());
}

void MyTankController::MoveNearestPlaceFinish(TankBlock* moveTankBlock) {
    MyTankParent* duplicate = _duplicateTank.Get();
    // The drop lands where the pointer is now, not where the duplicate was drawn last frame.
    const bool shown = duplicate && duplicate->Owner().ActiveSelf();
    // After a forced stop the copy stays where it is, since that drop moves nothing.
    if (shown && !duplicate->forceChange) duplicate->FollowPointer();

    TankBlock* nearest = nullptr;
    // Blocks at this distance or farther are not considered. Of two blocks equally near, the one
    // visited first wins.
    float best = 10000.0f;
    const Vec2 dropPoint = duplicate ? MyTankParent::CanvasPointOf(duplicate->Owner()) : Vec2{};
    for (const auto& col : _tankArray)
        for (const Ref<TankBlock>& ref : col) {
            TankBlock* block = ref.Get();
            if (!block) continue;
            // The walk over the grid also undoes the dimming, so it has to run in full even for a
            // drop that is then ignored.
            if (MyTankParent* holder = block->myTank())
                if (MyTank* body = holder->myTankBody()) body->SetColor(Color::White());
            // Both positions are taken as canvas points, so a copy on the drag canvas can be
            // compared with blocks on the grid.
            const float d = Vec2::Distance(MyTankParent::CanvasPointOf(block->Owner()), dropPoint);
            if (d < best) {
                best = d;
                nearest = block;
            }
        }
    // Set by BossAttackMyTank when the dragged tank itself is hit.
    const bool forced = duplicate && duplicate->forceChange;
    HideDuplicateTank();

    // A drag that never showed its duplicate (it began outside play) has no drop point.
    if (!shown || forced || !moveTankBlock || !nearest || nearest == moveTankBlock ||
        nearest->curBossAttackType() == BOSS_ATTACK_TYPE::E_FALLEN_ROCK)
        return;
    MyTankParent* moving = moveTankBlock->myTank();
    if (!moving) return;

    if (nearest->tankblockState() != TankBlock::E_TANKBLOCK_STATE::E_FULL) {
        // A block that is not full takes the tank only if it is empty and has no holder; in other
        // states the tank stays where it was.
        if (nearest->tankblockState() == TankBlock::E_TANKBLOCK_STATE::E_EMPTY && !nearest->myTank()) {
            // The old block lets go before the new one takes the holder, so the tank is not listed
            // in two blocks at once.
            moveTankBlock->OutputTank(false);
            nearest->InputTank(moving);
        }
        BroadcastBuffInfo();
        return;
    }

    const TankInfo* a = InfoOf(nearest->myTank());
    const TankInfo* b = InfoOf(moving);
    // Two tanks merge only with the same kind and level, and only below MAX_MERGE.
    const bool merge = a && b && a->tankBaseData.tankindex == b->tankBaseData.tankindex &&
                       a->tankMergeLv == b->tankMergeLv && a->tankMergeLv < ConstValue::MAX_MERGE &&
                       b->tankMergeLv < ConstValue::MAX_MERGE;
    if (!merge) {
        // Putting the tank back empties its buff table.
        moveTankBlock->InputTank(moving);
        BroadcastBuffInfo();
        return;
    }
    // Copied now because b points into the info of a body that is removed two lines below.
    const int kind = b->tankBaseData.tankindex;
    BlockToFreeArea(*moving);
    if (MyTank* body = moving->myTankBody()) body->TankDead();
    moveTankBlock->OutputTank(false);
    // The dragged tank is gone by now and the one in the target block rises a level: two tanks at
    // merge level 1 leave one at level 2.
    nearest->UpgradeTanksPlace();
    BroadcastBuffInfo();
    // The selection is cleared because the selected tank may be the one just used up.
    if (Del_TankSelected) Del_TankSelected(nullptr);
    if (Del_TankMerge) Del_TankMerge(kind);
}

void MyTankController::HideDuplicateTank() {
    MyTankParent* duplicate = _duplicateTank.Get();
    if (!duplicate) return;
    duplicate->Owner().SetActive(false);
    // Only the copy's own body dies, not the tank on the grid. The bErased test keeps a body
    // already on its way out from being removed twice.
    if (MyTank* body = duplicate->myTankBody(); body && !body->bErased()) body->TankDead();
}

void MyTankController::BossAttackMyTank(BOSS_ATTACK_TYPE bossAttackType, int bossUniqIndex, TankBlock* del_Block,
                                        TankInfoPtr inNewTankinfo) {
    Utils::Log("---------Hit the Tank : " + (del_Block ? del_Block->Owner().Name() : std::string("none")));
    MyTankParent* holder = del_Block ? del_Block->myTank() : nullptr;
    // The tank may have left the block before the hit landed; then only the target mark is taken
    // off.
    if (del_Block && !holder) del_Block->BecomeBossTarget(false, bossUniqIndex);
    const TankInfo* hit = InfoOf(holder);
    if (!del_Block || !holder || !hit) return;
    // Kept as a number, because the body behind hit may be gone by the time the change is
    // reported.
    const int oldKind = hit->tankBaseData.tankindex;

    if (MyTankParent* duplicate = _duplicateTank.Get(); duplicate && duplicate->Owner().ActiveSelf()) {
        const TankInfo* dragged = InfoOf(duplicate);
        // The hit tank is the one being dragged. The drag ends here, before the hit is applied, so
        // that the player cannot drop a tank that is about to change or vanish.
        if (dragged && dragged->tankUniqIndex == hit->tankUniqIndex) {
            duplicate->StopMouseDrag();
            duplicate->forceChange = true;
            // With forceChange set and no block given, this only hides the copy and takes off the
            // dimming; no tank moves.
            MoveNearestPlaceFinish(nullptr);
        }
    }
    // A rock costs the player the tank: its holder is parked for reuse and the loss is reported
    // with the old kind.
    if (bossAttackType == BOSS_ATTACK_TYPE::E_FALLEN_ROCK) {
        BlockToFreeArea(*holder);
        if (Del_TankAttacked) Del_TankAttacked(oldKind);
    }
    Utils::Log("Target image Remove and Attacked!! >> " + del_Block->Owner().Name());
    del_Block->BecomeBossTarget(false, bossUniqIndex);
    // Read before the info is moved into BossAttacked, after which the pointer is empty. Without a
    // new info the kind stays the same.
    const int newKind = inNewTankinfo ? inNewTankinfo->tankBaseData.tankindex : oldKind;
    del_Block->BossAttacked(bossAttackType, std::move(inNewTankinfo));
    if (bossAttackType == BOSS_ATTACK_TYPE::E_CHANGE)
        if (GameController* game = GameController::instance.Get()) game->OnEventTankChange(oldKind, newKind);
}

std::vector<TankBlock*> MyTankController::GetActiveTankBlock() const {
    std::vector<TankBlock*> out;
    for (const auto& col : _tankArray)
        for (const Ref<TankBlock>& ref : col)
            if (TankBlock* block = ref.Get();
                block && block->tankblockState() == TankBlock::E_TANKBLOCK_STATE::E_FULL && block->myTank())
                out.push_back(block);
    return out;
}

// Tells each body on the grid; MyTank::EnemyTankDead ignores the news unless that monster was its
// target.
void MyTankController::EnemyTankDead(EnemyTank* deadEnemyTank) {
    for (const auto& col : _tankArray)
        for (const Ref<TankBlock>& ref : col)
            if (TankBlock* block = ref.Get())
                if (MyTankParent* holder = block->myTank())
                    if (MyTank* body = holder->myTankBody()) body->EnemyTankDead(deadEnemyTank);
}

void MyTankController::Shake() {
    SceneObject* grid = _gridTrans.Get();
    if (!grid) return;
    // The shake component is looked up or added on first use and then kept.
    if (!_shake) {
        _shake = grid->GetComponent<CameraShake>();
        if (!_shake) _shake = &grid->AddComponent<CameraShake>();
    }
    _shake->PlayShake();
}

// Gives the up to eight blocks around this one, diagonals included and itself left out. The corner
// (0, 0) of a grid of 5 columns and 3 rows gets three: (1, 0), (1, 1) and (0, 1).
std::vector<TankBlock*> MyTankController::SendAroundBlockInfo(const TankBlock& block) const {
    std::vector<TankBlock*> out;
    const int c = block.column();
    const int r = block.row();
    auto add = [&](int column, int row) {
        if (TankBlock* b = GetBlock(column, row)) out.push_back(b);
    };
    for (int dc : {-1, 1})
        for (int dr : {-1, 0, 1}) add(c + dc, r + dr);
    add(c, r - 1);
    add(c, r + 1);
    return out;
}

void MyTankController::BroadcastBuffInfo() {
    // The buffs are worked out again from the whole grid, so a share left behind by a giver that
    // moved, changed kind or was put back cannot outlive it.
    std::vector<MyTank*> bodies;
    // All tables are emptied before any giver sends. Done in one pass, clearing a later block
    // would wipe the share it had just received from an earlier one.
    for (const auto& col : _tankArray)
        for (const Ref<TankBlock>& ref : col) {
            TankBlock* block = ref.Get();
            MyTankParent* holder = block ? block->myTank() : nullptr;
            MyTank* body = holder ? holder->myTankBody() : nullptr;
            // An erased body may still be attached while it waits for removal; it takes no part.
            if (!body || body->bErased()) continue;
            body->dic_Buff.clear();
            bodies.push_back(body);
        }
    for (const auto& col : _tankArray)
        for (const Ref<TankBlock>& ref : col) {
            TankBlock* block = ref.Get();
            if (!block || block->tankblockState() != TankBlock::E_TANKBLOCK_STATE::E_FULL) continue;
            const TankInfo* info = InfoOf(block->myTank());
            if (info && info->tankBaseData.bulletTypeA == BULLET_TYPE::BUFF_ATTACK)
                block->SendAroundTankBloackInfo(SendAroundBlockInfo(*block));
        }
    // Bodies left without a share are worked out again, so that a bonus from before does not stay
    // in their damage.
    for (MyTank* body : bodies)
        if (body->dic_Buff.empty()) body->RefreshTankData();
}

::MyBullet* MyTankController::GetNextBullet() {
    SceneObject* area = bulletArea.Get();
    if (!area) return nullptr;
    // isEnable marks a bullet as free. Bullets in flight were moved under their tank's block and
    // are not among these children.
    for (std::size_t i = 0; i < area->ChildCount(); ++i)
        if (auto* bullet = area->Child(i)->GetComponent<::MyBullet>(); bullet && bullet->isEnable()) return bullet;
    if (MyBullet.empty() || !Engine::HasCurrent()) return nullptr;
    // MyBullet is here the controller's template name, which hides the class of that name; the
    // class is therefore written ::MyBullet.
    SceneObject* made = Engine::Current().Res().Instantiate(MyBullet, area);
    auto* bullet = made ? made->GetComponent<::MyBullet>() : nullptr;
    if (!bullet) return nullptr;
    // Brings a hidden bullet back under the area, where the search above finds it again. The Ref
    // covers a bullet that outlives the area.
    bullet->del_Hide = [area = Ref<SceneObject>(area)](::MyBullet* hidden) {
        if (hidden && area) hidden->Owner().SetParent(area.Get(), false);
    };
    // Remembers bullets wherever they are parented, so that ResetGame can reach those the area no
    // longer holds.
    _allBullets.emplace_back(bullet);
    return bullet;
}

SceneObject* MyTankController::GetRecycleBulletEffect(const std::string& name, const std::string& stringPath) {
    SceneObject* area = bulletArea.Get();
    if (!area) return nullptr;
    // The name is matched as a part, so an added suffix such as "(Clone)" does no harm. Effects
    // are found only while they are children of the area.
    for (std::size_t i = 0; i < area->ChildCount(); ++i)
        if (SceneObject* child = area->Child(i); child->Name().find(name) != std::string::npos) return child;
    return Engine::HasCurrent() ? Engine::Current().Res().Instantiate(stringPath, area) : nullptr;
}

LaserTankMover* MyTankController::GetLaserMoverObject(SceneObject* parent) {
    // Movers are handed to different parents, so they are found through this list and not through
    // the scene. Only one whose bDone is set is given out again.
    for (const Ref<LaserTankMover>& ref : laserMoverList)
        if (LaserTankMover* mover = ref.Get(); mover && mover->bDone) {
            mover->Owner().SetParent(parent, false);
            return mover;
        }
    if (laserMover.empty() || !Engine::HasCurrent()) return nullptr;
    SceneObject* made = Engine::Current().Res().Instantiate(laserMover, parent);
    auto* mover = made ? made->GetComponent<LaserTankMover>() : nullptr;
    if (mover) laserMoverList.emplace_back(mover);
    return mover;
}

Routine MyTankController::ResetGame() {
    // Ends a drag still in progress, so that its copy does not stay on screen into the next
    // battle.
    HideDuplicateTank();
    for (const auto& col : _tankArray)
        for (const Ref<TankBlock>& ref : col) {
            TankBlock* block = ref.Get();
            if (!block) continue;
            if (MyTankParent* holder = block->myTank()) {
                // Each holder finishes its own reset before it is parked. The loop is suspended
                // over _tankArray meanwhile, so the array must not be assigned anew until this
                // routine ends.
                co_await holder->ResetGame();
                BlockToFreeArea(*holder);
            }
            // Tanks parent their shots to the block, so those in flight are hidden here before the
            // block is emptied.
            MyTankParent::HideBulletsUnder(block->Owner(), [](const ::MyBullet&) { return true; });
            block->OutputTank(true);
            block->ResetBossEffects();
        }
    if (SceneObject* area = bulletArea.Get()) MyTankParent::HideBulletsUnder(*area, [](const ::MyBullet&) { return true; });
    // Mines of the last battle must not wait on the road of the next one.
    for (const Ref<::MyBullet>& ref : _allBullets)
        if (::MyBullet* bullet = ref.Get(); bullet && !bullet->isEnable()) bullet->Hide();
    // Numbering can start over because the blocks have been emptied above, so no tank on the grid
    // still carries an old number.
    _tankUniqIndex = 0;
    if (SceneObject* grid = _gridTrans.Get())
        if (auto* layout = grid->GetComponent<GridLayout>()) layout->SetEnabled(false);
}
