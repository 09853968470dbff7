#include <gtest/gtest.h>

#include <algorithm>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "player/SaveData.h"
#include "player/UserInfo.h"
#include "core/ConstValue.h"
#include "PlayerTestSupport.h"

namespace {

// The records on the game's own tables, reached through the table controller as in a real start.
struct ShippedTablesTest : player_test::EngineFixture {
    TableController& tc = scene.CreateRoot("TableController").AddComponent<TableController>();
    ShippedTablesTest() { tc.Init(); }
    ~ShippedTablesTest() override {
        SaveData::baseData.reset();
        SaveData::invenData.reset();
        SaveData::shopData.reset();
    }
};

TEST_F(ShippedTablesTest, NewPlayerInventoryCoversEveryTankKind) {
    SaveData::InitData();
    const DataTable& table = *tc.dataTable;
    const InvenData& inv = *SaveData::invenData;
    ASSERT_EQ(inv.tanklist.size(), table.dic_TankBaseData.size());
    for (int index : ConstValue::INIT_INVEN_TANK_INDEX) EXPECT_TRUE(inv.tanklist.at(index).isGain) << index;
    EXPECT_EQ(inv.decklist.at(0).size(), ConstValue::INIT_INVEN_TANK_INDEX.size());
    EXPECT_TRUE(inv.isDeckMax(0));

    int top = 0;
    for (const auto& [level, row] : table.dic_LevelData) top = std::max(top, level);
    EXPECT_EQ(UserInfo().maxLevel(), top);
    // A level-1 tank can be raised when the pieces and gold of level 2 are there.
    SaveData::invenData->GainTankPiece(0, SaveData::invenData->GetNextLevelPiece(0));
    SaveData::baseData->curGold = SaveData::invenData->GetNextLevelPrice(0);
    EXPECT_TRUE(SaveData::invenData->UpgradeLevel(0));
    EXPECT_EQ(SaveData::baseData->curGold, 0);
}

}  // namespace
