#pragma once
// A live tank grid for tests: the tank canvas at world scale 0.01 (canvas units inside) with the
// grid controller on its real templates (5 columns x 3 rows), the enemy container in the same
// space, the drag canvas with the duplicate tank, the shipped tables and a deck of test kinds.
// Presses and drags go through the engine's pointer path at canvas points.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/enemies/EnemyTank.h"
#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/MyTankParent.h"
#include "battle/tanks/TankBlock.h"
#include "battle/tanks/TankInfo.h"
#include "data/DataTable.h"
#include "data/MonsterData.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "scenes/BulletTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/TankTemplates.h"
#include "scenes/UiFactory.h"
#include "core/ConstValue.h"
#include "FieldParts.h"

// Tank kinds by their row in the tank table.
inline constexpr int kCannon = 0;
inline constexpr int kBow = 1;
inline constexpr int kSatellite = 6;

struct TankGridField {
    engine::Engine eng{engine::EngineConfig{::testing::TempDir(), BRASSHOLD_SOURCE_DIR "/assets", 11, true}};
    engine::Scene& scene = eng.CreateScene("Grid");
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* enemies = nullptr;
    MyTankController* grid = nullptr;
    TableController* tables = nullptr;
    std::shared_ptr<InvenData> savedInven = SaveData::invenData;
    int nextUniq = 1000;

    TankGridField() {
        scene.Activate();
        TankTemplates::Register(eng.Res());
        BulletTemplates::Register(eng.Res());
        EnemyTemplates::Register(eng.Res());
        tables = &scene.CreateRoot("TableController").AddComponent<TableController>();
        tables->InitCache();

        canvas = &field_parts::TankCanvas(scene);
        enemies = &canvas->CreateChild("EnemyController").CreateChild("EnemyParents");

        // As in the battle scene, the dragged tank lives in the world like the grid, above it.
        engine::SceneObject& drag =
            scene.AddRoot(UiFactory::Canvas("TankDragCanvas", static_cast<int>(ConstValue::SORTLAYER_ORDER::TankDragCanvas)));
        drag.GetComponent<engine::Canvas>()->SetScreenSpace(false);
        drag.GetTransform().SetLocalPosition({0, 0, 0});
        drag.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
        eng.Res().Instantiate(TankTemplates::DUPLICATE_TANK, &drag);

        grid = &field_parts::TankArea(*canvas);

        field_parts::EmptyInventory();
        grid->Init();
    }
    ~TankGridField() { SaveData::invenData = savedInven; }

    // A kind in the deck at `level`.
    void Own(int tankindex, int level = 1) { field_parts::Own(tankindex, level); }
    TankBaseData Kind(int tankindex) const { return *tables->dataTable->GetTankData(tankindex); }

    TankBlock& Block(int column, int row) const { return *grid->GetBlock(column, row); }
    MyTank* Body(int column, int row) const {
        MyTankParent* holder = Block(column, row).myTank();
        return holder ? holder->myTankBody() : nullptr;
    }
    const TankInfo* Info(int column, int row) const {
        MyTank* body = Body(column, row);
        return body ? body->tankinfo().get() : nullptr;
    }

    // Puts a tank of `kind` on a chosen block the way a purchase does.
    MyTankParent& Place(const TankBaseData& kind, int column, int row, int mergeLv = 0) {
        TankBlock& block = Block(column, row);
        engine::SceneObject* o = eng.Res().Instantiate(TankTemplates::TANK_HOLDER, &block.Owner());
        auto& holder = *o->GetComponent<MyTankParent>();
        auto info = std::make_shared<TankInfo>(kind, nextUniq++);
        info->tankMergeLv = mergeLv;
        holder.InitTank();
        holder.SetTankData(info);
        block.InputTank(&holder);
        grid->BroadcastBuffInfo();
        return holder;
    }

    engine::Vec2 PointOf(int column, int row) const { return MyTankParent::CanvasPointOf(Block(column, row).Owner()); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng.Step();
    }
    void RunFor(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Press on one block, drag past the threshold, move over another block and release there.
    void Drag(int fromC, int fromR, int toC, int toR) {
        const engine::Vec2 from = PointOf(fromC, fromR);
        const engine::Vec2 to = PointOf(toC, toR);
        eng.Pointer().Press(from);
        Step();
        eng.Pointer().Move(from + engine::Vec2{60, 0});
        Step();
        eng.Pointer().Move(to);
        Step();
        eng.Pointer().Release(to);
        Step();
    }

    // A ready monster standing at canvas point `at` of the enemy container (the grid's space).
    EnemyTank& Spawn(int hp, engine::Vec2 at, bool flying = false) {
        MonsterData m;
        m.index = 0;
        m.Name = "slime";
        m.Hp = hp;
        m.BaseSpeed = 0;
        m.bFlying = flying;
        engine::SceneObject* o = eng.Res().Instantiate(EnemyTemplates::MONSTER, enemies);
        EnemyTank& unit = *o->GetComponent<EnemyTank>();
        unit.InitTank(nullptr);
        unit.SetTankData(m, 0, 1);
        o->GetTransform().SetLocalPosition(at);
        unit.bReady = true;
        return unit;
    }

    int HoldersOnGrid() const {
        int n = 0;
        for (int c = 0; c < grid->columnCount; ++c)
            for (int r = 0; r < grid->rowCount; ++r) n += Block(c, r).myTank() ? 1 : 0;
        return n;
    }
};

struct TankGridFixture : ::testing::Test, TankGridField {};
