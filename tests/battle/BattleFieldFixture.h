/*
 * Builds a small battle scene in its constructor and lets a test fill it and step it by hand. The
 * scene's parts are created first, then the grid and the spawner are initialised, and the battle
 * controller comes last. After that Own fills the deck, Place puts a tank on a block, Walker and
 * SpawnBoss add units, and Step or RunFor move time on. The player's inventory is shared global
 * state, so the field swaps in its own and puts the earlier one back when it goes.
 */
#pragma once
// The battle field the enemy side needs, built from the real parts in the main scene's names and
// space: the tank canvas at world scale 0.01 with the looping road, the grid controller on its real
// templates, the wave spawner with its block area, the battle controller (its found parts, in play with
// its wave clock stopped), the shipped tables and a deck of chosen kinds.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "battle/enemies/EnemyBossBase.h"
#include "battle/enemies/EnemyController.h"
#include "battle/enemies/EnemyTank.h"
#include "battle/GameController.h"
#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/MyTankParent.h"
#include "battle/tanks/TankBlock.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "scenes/BulletTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/TankTemplates.h"
#include "scenes/UiFactory.h"
#include "core/ConstValue.h"

struct BattleField {
    // start gate -> 0 (top centre) -> 1 (top left) -> 2 (bottom left) -> 3 (bottom right) -> 4 (top right).
    static constexpr engine::Vec2 kStart{0, 500};
    // In canvas units: a rectangle 600 wide and 800 high, which the canvas scale of 0.01 turns
    // into 6 by 8 in the world.
    static constexpr std::array<engine::Vec2, 5> kWay{{{0, 400}, {-300, 400}, {-300, -400}, {300, -400}, {300, 400}}};

    engine::Engine eng{engine::EngineConfig{::testing::TempDir(), BRASSHOLD_SOURCE_DIR "/assets", 5, true}};
    // Bound to the engine above, so the engine must stay declared before it.
    engine::Scene& scene = eng.CreateScene("Field");
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* enemies = nullptr;
    engine::SceneObject* bossRoot = nullptr;
    TableController* tables = nullptr;
    MyTankController* grid = nullptr;
    EnemyController* spawner = nullptr;
    GameController* game = nullptr;
    // Taken by the member initialiser, before the constructor's body replaces the global; the
    // destructor needs this earlier value.
    std::shared_ptr<InvenData> savedInven = SaveData::invenData;
    // Each placed tank takes the next number, so no two tanks put down by Place share an id.
    int nextUniq = 500;

    explicit BattleField(int anchors = 4) {
        scene.Activate();
        TankTemplates::Register(eng.Res());
        BulletTemplates::Register(eng.Res());
        EnemyTemplates::Register(eng.Res());
        tables = &scene.CreateRoot("TableController").AddComponent<TableController>();
        tables->InitCache();

        canvas = &scene.CreateRoot("MainCanvas");
        canvas->AddComponent<engine::Canvas>().SetScreenSpace(false);
        canvas->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
        engine::SceneObject& way = canvas->CreateChild("EnemyWay");
        for (std::size_t i = 0; i < kWay.size(); ++i)
            way.CreateChild("Way_" + std::to_string(i)).GetTransform().SetLocalPosition(kWay[i]);
        canvas->CreateChild("WayStart").GetTransform().SetLocalPosition(kStart);

        engine::SceneObject& area = canvas->CreateChild("TankArea");
        area.CreateChild("TankGrid");
        area.CreateChild("BulletArea");
        area.CreateChild("FreeTankArea").SetActive(false);
        grid = &area.AddComponent<MyTankController>();
        grid->rowCount = 3;
        grid->columnCount = 5;
        TankTemplates::Configure(*grid);

        engine::SceneObject& enemy = canvas->CreateChild("EnemyController");
        enemies = &enemy.CreateChild("EnemyParents");
        bossRoot = &enemy.CreateChild("Trans_BossAttack");
        bossRoot->GetTransform().SetLocalPosition({0, 600});
        engine::SceneObject& blocks = enemy.CreateChild("BlockArea");
        engine::SceneObject& group = blocks.CreateChild("BlockGroup_R");
        // The anchors stand in a column at x 200, 60 apart from the bottom up: the default four
        // get y -300, -240, -180 and -120.
        for (int i = 0; i < anchors; ++i)
            group.CreateChild("Anchor_" + std::to_string(i)).GetTransform().SetLocalPosition({200, -300.0f + 60.0f * static_cast<float>(i)});
        blocks.CreateChild("BlockParent");
        spawner = &enemy.AddComponent<EnemyController>();
        spawner->_enemyTankPrefab = EnemyTemplates::MONSTER;
        // Pushed in order from 1, so into a list that starts empty the path of boss kind k goes at
        // index k - 1.
        for (int k = 1; k <= 4; ++k) spawner->_bossTankPrefab.push_back(EnemyTemplates::BossPath(k));
        spawner->_attackBlock = EnemyTemplates::ATTACK_BLOCK;

        engine::SceneObject& drag =
            scene.AddRoot(UiFactory::Canvas("TankDragCanvas", static_cast<int>(ConstValue::SORTLAYER_ORDER::TankDragCanvas)));
        eng.Res().Instantiate(TankTemplates::DUPLICATE_TANK, &drag);

        // An inventory with no tanks and empty decks, installed before the grid and the spawner
        // are initialised, so nothing owned by an earlier test reaches this field.
        auto inven = std::make_shared<InvenData>();
        inven->tanklist.clear();
        for (int deck = 0; deck < ConstValue::INVEN_DECK_MAX; ++deck) inven->decklist[deck].clear();
        inven->selectDeck = 0;
        SaveData::invenData = inven;

        grid->Init();
        spawner->Init();
        game = &scene.CreateRoot("GameController").AddComponent<GameController>();
        game->InitCache();
        // The controller starts a battle at once; once it plays, its wave clock is stopped so
        // that no scheduled monster walks into the tests.
        for (int i = 0; i < 10 && game->gameState() != GameController::E_GAMESTATE::E_PLAY; ++i) eng.Step();
        game->StopAllRoutines();
    }
    ~BattleField() { SaveData::invenData = savedInven; }

    // Adds to deck 0, the one the constructor selects. A second call for the same kind replaces
    // its record but puts the kind into the deck once more.
    void Own(int tankindex, int level = 1) {
        SaveData::invenData->tanklist[tankindex] = InvenTankData{tankindex, true, level, 0, 0};
        SaveData::invenData->decklist[0].push_back(tankindex);
    }
    // Returns a copy of the table's record, so a test can change it freely. The index must exist
    // in the table, as the lookup's result is dereferenced unchecked.
    TankBaseData Kind(int tankindex) const { return *tables->dataTable->GetTankData(tankindex); }
    TankBlock& Block(int column, int row) const { return *grid->GetBlock(column, row); }
    // Gives null when the block has no holder or the holder has no body. The pointer is borrowed
    // from the tank's shared info and must not outlive it.
    const TankInfo* Info(int column, int row) const {
        MyTankParent* holder = Block(column, row).myTank();
        MyTank* body = holder ? holder->myTankBody() : nullptr;
        return body ? body->tankinfo().get() : nullptr;
    }

    // A tank of `kind` put on a chosen block the way a purchase does.
    void Place(int tankindex, int column, int row, int mergeLv = 0) {
        TankBlock& block = Block(column, row);
        engine::SceneObject* o = eng.Res().Instantiate(TankTemplates::TANK_HOLDER, &block.Owner());
        auto& holder = *o->GetComponent<MyTankParent>();
        auto info = std::make_shared<TankInfo>(Kind(tankindex), nextUniq++);
        // The merge level goes in before SetTankData, so the holder receives the info complete;
        // the block takes the holder only after that.
        info->tankMergeLv = mergeLv;
        holder.InitTank();
        holder.SetTankData(info);
        block.InputTank(&holder);
    }

    static MonsterData Monster(float speed = 1.0f, int hp = 1000) {
        MonsterData m;
        m.index = 0;
        m.Name = "slime";
        m.Hp = hp;
        m.BaseSpeed = speed;
        return m;
    }
    // Stands still, having speed 0, and has 100000 hit points so that it outlasts ordinary hits.
    // The index carries the skill type: type 3 gives 1003, and SpawnBoss subtracts 1000 to get 3
    // back.
    static MonsterData Boss(int skillType, int cooltime = 12, int targetMin = 1, int targetMax = 1) {
        MonsterData m = Monster(0.0f, 100000);
        m.index = 1000 + skillType;
        m.Name = "slimeking";
        m.skillType = skillType;
        m.skillCooltime = cooltime;
        m.targetCount_min = targetMin;
        m.targetCount_max = targetMax;
        m.param1 = 3;
        return m;
    }

    // A monster that has just entered the road at its start gate.
    EnemyTank& Walker(const MonsterData& record) {
        engine::SceneObject* o = eng.Res().Instantiate(EnemyTemplates::MONSTER, enemies);
        EnemyTank& unit = *o->GetComponent<EnemyTank>();
        unit.InitTank(nullptr);
        unit.SetTankData(record, 0, 1);
        // Set by hand, since no spawner routine brings this unit onto the road.
        unit.bReady = true;
        return unit;
    }
    // The record's skillType picks the template, so it must be one that is registered, and the
    // type argument must be a component found on that template. Inside, the parameter's name hides
    // the static function that makes boss records.
    template <typename Boss>
    Boss& SpawnBoss(const MonsterData& record) {
        engine::SceneObject* o = eng.Res().Instantiate(EnemyTemplates::BossPath(record.skillType), enemies);
        Boss& boss = *o->GetComponent<Boss>();
        boss.InitTank(nullptr);
        boss.SetTankData(record, 0, record.index - 1000);
        boss.bReady = true;
        return boss;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng.Step();
    }
    // Counts 60 frames to the second and rounds to the nearest frame: 0.33 seconds is 19.8 frames,
    // plus 0.5 is 20.3, cut to 20.
    void RunFor(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // The pause button: the one freeze switch of a battle. Resuming would restart the wave clock.
    void TogglePause() {
        game->PauseGame();
        if (!game->bPause()) game->StopAllRoutines();
    }

    // The local position under the enemies' parent. The constructor moves neither that object nor
    // the one above it, so the result compares directly with kStart and kWay.
    static engine::Vec2 Where(const EnemyTank& unit) { return unit.GetTransform().LocalPosition().XY(); }
    static float Speed(const EnemyTank& unit) { return unit.GetComponent<engine::Animator>()->speed; }
    static std::string Frame(const EnemyTank& unit) {
        return unit.Owner().FindPath("MoveImage/Frame1")->GetComponent<engine::Image>()->SpriteName();
    }
};

// Builds the field anew for each test, with the default four anchors.
struct BattleFieldFixture : ::testing::Test, BattleField {};
