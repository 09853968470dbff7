#pragma once
// The parts the battle-field fixtures are built from, in the main scene's names and space: the tank
// canvas at world scale 0.01 (canvas units inside), the tank area with the grid controller on its
// real templates, and an empty inventory in the save data (put back by the fixture).
#include <memory>

#include "battle/tanks/MyTankController.h"
#include "core/ConstValue.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "scenes/TankTemplates.h"

namespace field_parts {

inline engine::SceneObject& TankCanvas(engine::Scene& scene) {
    engine::SceneObject& canvas = scene.CreateRoot("MainCanvas");
    canvas.AddComponent<engine::Canvas>().SetScreenSpace(false);
    canvas.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    return canvas;
}

// The grid of 5 columns and 3 rows, not yet initialised.
inline MyTankController& TankArea(engine::SceneObject& canvas) {
    engine::SceneObject& area = canvas.CreateChild("TankArea");
    area.CreateChild("TankGrid");
    area.CreateChild("BulletArea");
    area.CreateChild("FreeTankArea").SetActive(false);
    MyTankController& grid = area.AddComponent<MyTankController>();
    grid.rowCount = 3;
    grid.columnCount = 5;
    TankTemplates::Configure(grid);
    return grid;
}

inline void EmptyInventory() {
    auto inven = std::make_shared<InvenData>();
    inven->tanklist.clear();
    for (int deck = 0; deck < ConstValue::INVEN_DECK_MAX; ++deck) inven->decklist[deck].clear();
    inven->selectDeck = 0;
    SaveData::invenData = inven;
}

// A kind in deck 0 at `level`.
inline void Own(int tankindex, int level) {
    SaveData::invenData->tanklist[tankindex] = InvenTankData{tankindex, true, level, 0, 0};
    SaveData::invenData->decklist[0].push_back(tankindex);
}

}  // namespace field_parts
