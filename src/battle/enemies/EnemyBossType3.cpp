/*
 * Replaces the thrown attack with a direct change of the target tanks. The inherited timer calls
 * UseBossSkill; CoDelayAttack then swaps each target's identity through the grid at once and holds
 * the boss for two seconds afterwards. SetMove ends the skill on both paths, with or without
 * targets.
 */
#include "battle/enemies/EnemyBossType3.h"

#include "battle/GameController.h"
#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/MyTankParent.h"
#include "battle/tanks/TankBlock.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "shell/MainController.h"

// Targets are chosen without marking their blocks, as no projectile is on its way to them.
void EnemyBossType3::UseBossSkill() {
    if (!ChooseTargets(false)) {
        SetMove();
        return;
    }
    StartDelayAttack();
}

engine::Routine EnemyBossType3::CoDelayAttack() {
    MyTankController* grid = MyTankController::instance.Get();
    for (const engine::Ref<TankBlock>& ref : _transTargetList) {
        TankBlock* block = ref.Get();
        if (!block || !grid) continue;
        Owner().SetAsLastSibling();
        MyTankParent* holder = block->myTank();
        MyTank* body = holder ? holder->myTankBody() : nullptr;
        TankInfoPtr origin = body ? body->tankinfo() : nullptr;
        // A block whose tank has gone since the choice is skipped, as there is no identity to
        // build on.
        if (!origin) continue;
        grid->BossAttackMyTank(BossAttack::BOSS_ATTACK_TYPE::E_CHANGE, _uniqIndex, block, GetTankinfo(*origin));
    }
    co_await engine::NextFrame{};
    // The grid is fetched again because it may have gone during the frame waited.
    if (MyTankController* g = MyTankController::instance.Get()) g->BroadcastBuffInfo();
    co_await engine::Seconds{2.0};
    SetMove();
}

TankInfoPtr EnemyBossType3::GetTankinfo(const TankInfo& originData) {
    auto info = std::make_shared<TankInfo>();
    // The original kind is the fallback: it stays when the deck is empty or a table or slot is not
    // found.
    info->tankBaseData = originData.tankBaseData;
    InvenData* inven = SaveData::invenData.get();
    MainController* main = MainController::instance.Get();
    TableController* tables = TableController::instance.Get();
    if (inven && tables && tables->dataTable) {
        // The deck selected in MainController comes before the one stored in the inventory.
        const int deck = main ? main->selectedDeck : inven->selectDeck;
        const std::vector<int>* slots = inven->decklist.Find(deck);
        const int size = slots ? static_cast<int>(slots->size()) : 0;
        if (size > 0) {
            const InvenTankData* slot = inven->GetInvenDataOfDeck(deck, engine::Random::Shared().Range(0, size));
            if (const TankBaseData* kind = slot ? tables->dataTable->GetTankData(slot->tableIndex) : nullptr)
                info->tankBaseData = *kind;
        }
    }
    // Merge level, serial and main bullet carry over, so a level 3 tank stays level 3 whatever
    // kind is drawn.
    info->tankMergeLv = originData.tankMergeLv;
    info->tankUniqIndex = originData.tankUniqIndex;
    info->mainBulletIndex = originData.mainBulletIndex;
    return info;
}

void EnemyBossType3::SetMove() {
    // Clearing this lets the skill timer count again.
    bStopOnWay = false;
    SetMoveSpeed(false);
    SetStartEffect(false);
    SetBossEffect(false);
}
