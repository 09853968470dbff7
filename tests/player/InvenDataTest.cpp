/*
 * Checks the tank inventory from its starting content through its text form, upgrades and deck
 * edits. The text is a chain of name-value pairs joined by "_", first the tanks as small JSON
 * objects and then the decks as comma lists, ending with the chosen deck. Edits set
 * bInvendataChanged, which decides whether a save sends the record. Tests that load a text look
 * the inventory up again through SaveData::invenData instead of using the fixture's reference.
 */
#include <gtest/gtest.h>

#include "player/InvenData.h"
#include "LogCapture.h"
#include "RecordTestSupport.h"

namespace {

using player_test::LogCapture;
using player_test::RecordFixture;

struct InvenDataTest : RecordFixture {
    // The base fixture's constructor has already run InitData, so the pointer is set here. The
    // reference does not follow the pointer when a load or another InitData puts a new object
    // there.
    InvenData& inv = *SaveData::invenData;
};

TEST_F(InvenDataTest, NewInventoryOwnsTheStartingKindsInDeckZero) {
    EXPECT_EQ(inv.version, 2);
    ASSERT_EQ(inv.tanklist.size(), 8u);
    for (const auto& [index, e] : inv.tanklist) {
        EXPECT_EQ(e.tableIndex, index);
        EXPECT_EQ(e.level, 1);
        // Kinds 6 and 7 are in the table and have an entry, but are not owned.
        EXPECT_EQ(e.isGain, index <= 5) << index;
    }
    ASSERT_EQ(inv.decklist.Keys(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(inv.decklist.at(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(inv.decklist.at(4).empty());
    // Six tanks fill a deck.
    EXPECT_TRUE(inv.isDeckMax(0));
    EXPECT_FALSE(inv.isDeckMax(1));
    EXPECT_FALSE(inv.bInvendataChanged);
}

TEST_F(InvenDataTest, TextOfOneTankMatchesTheStoredForm) {
    inv.tanklist.clear();
    inv.tanklist.Set(0, InvenTankData{0, true, 2, 0, 0});
    // With the other decks emptied, the expected text shows that an empty deck keeps its key and
    // has nothing after "value-".
    for (int d = 0; d < 5; ++d) inv.decklist.at(d).clear();
    inv.decklist.at(0).push_back(0);
    EXPECT_EQ(inv.ToText(),
              "version-2_inventotal-1_key-0_value-{\"tableIndex\":0,\"isGain\":true,\"level\":2,\"remainPiece\":0,"
              "\"totalPiece\":0}_decktotal-5_key-0_value-0_key-1_value-_key-2_value-_key-3_value-_key-4_value-_"
              "selectdeck-0");
}

TEST_F(InvenDataTest, TextRoundTripKeepsEntriesDecksAndChoice) {
    // Gained pieces count twice, as pieces left to spend and as the running total, so both read 17
    // after the round trip.
    inv.GainTankPiece(3, 17);
    inv.tanklist.at(3).level = 4;
    inv.GainTank(7);
    inv.decklist.at(2) = {7, 3};
    inv.decklist.at(0).clear();  // an empty deck survives as an empty list
    inv.ChangeDeck(2, false);
    const std::string text = inv.ToText();

    // Starting from fresh records makes sure that what is compared below came out of the text and
    // was not left over from the edits above.
    SaveData::InitData();
    ASSERT_TRUE(SaveData::SetInvendata(text)) << SaveData::LastRecordError();
    const InvenData& back = *SaveData::invenData;
    EXPECT_EQ(back.ToText(), text);
    EXPECT_EQ(back.tanklist.at(3), (InvenTankData{3, true, 4, 17, 17}));
    EXPECT_TRUE(back.tanklist.at(7).isGain);
    EXPECT_TRUE(back.decklist.at(0).empty());
    EXPECT_EQ(back.decklist.at(2), (std::vector<int>{7, 3}));
    EXPECT_EQ(back.selectDeck, 2);
    EXPECT_FALSE(back.bInvendataChanged);  // the text carries no mark
}

TEST_F(InvenDataTest, KindsMissingFromAStoredInventoryStayAbsentUntilGained) {
    // The stored text holds one tank and one deck although the table knows eight tanks; loading
    // does not fill in the rest.
    ASSERT_TRUE(SaveData::SetInvendata("version-2_inventotal-1_key-0_value-{\"tableIndex\":0,\"isGain\":true,\"level\":1,"
                                       "\"remainPiece\":0,\"totalPiece\":0}_decktotal-1_key-0_value-0_selectdeck-0"));
    InvenData& back = *SaveData::invenData;
    EXPECT_EQ(back.GetInvenData(5), nullptr);
    // -1 stands for a tank that is not held, unlike the 0 given at the top level.
    EXPECT_EQ(back.GetNextLevelPiece(5), -1);
    back.GainTank(42);  // not a tank of the table
    EXPECT_EQ(back.tanklist.size(), 1u);
    EXPECT_FALSE(back.bInvendataChanged);
    // Tank 5 is in the table, so gaining it creates an entry at level 1 without pieces and marks
    // the record. Tank 42 did neither.
    back.GainTank(5);
    ASSERT_NE(back.GetInvenData(5), nullptr);
    EXPECT_EQ(*back.GetInvenData(5), (InvenTankData{5, true, 1, 0, 0}));
    EXPECT_TRUE(back.bInvendataChanged);
}

TEST_F(InvenDataTest, VersionOneInventoryIsUpgradedAndSentWithTheNextChange) {
    rows[DATA_TYPE::E_INVEN].push_back(
        "version-1_inventotal-1_key-2_value-{\"tableIndex\":2,\"isGain\":true,\"level\":3,\"remainPiece\":1,"
        "\"totalPiece\":9}_decktotal-2_key-0_value-2_key-1_value-_selectdeck-1");
    Run(SaveData::GetUserData());
    const InvenData& inv1 = *SaveData::invenData;
    EXPECT_EQ(inv1.version, 2);
    // The row chose deck 1, but the upgrade from version 1 puts the choice back to 0, while tank
    // levels are carried over.
    EXPECT_EQ(inv1.selectDeck, 0);
    EXPECT_EQ(inv1.tanklist.at(2).level, 3);
    EXPECT_EQ(rows[DATA_TYPE::E_INVEN].size(), 1u);  // nothing sent yet

    // The false argument makes this a player's change, which sets the mark; the save after it then
    // has something to send.
    SaveData::invenData->ChangeDeck(1, false);
    Run(SaveData::Save_Data(DATA_TYPE::E_INVEN));
    ASSERT_EQ(rows[DATA_TYPE::E_INVEN].size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(rows[DATA_TYPE::E_INVEN].back().rfind("version-2_", 0), 0u);
}

TEST_F(InvenDataTest, BrokenInventoryTextsAreRejectedAndNothingIsHalfRead) {
    const std::string entry = "{\"tableIndex\":0,\"isGain\":true,\"level\":1,\"remainPiece\":0,\"totalPiece\":0}";
    const std::string before = inv.ToText();
    const std::vector<std::string> cases = {
        "version-2_inventotal-3_key-0_value-" + entry,                            // counts more than it holds
        "version-2_inventotal-1_key-0_value-{\"tableIndex\":0,\"isGain\":tr",     // entry cut short
        "version-2_inventotal-1_key-x_value-" + entry,                            // key not a number
        "version-2_inventotal-1_key-0_value-{\"tableIndex\":0,\"level\":-1}",     // "-" inside a value
        "version-2_inventotal-1_key-0_value-{\"level\":\"2\"}",                   // wrong member type
        "version-2_inventotal-2_key-0_value-" + entry + "_key-0_value-" + entry,  // a tank twice
        "version-2_inventotal-0_decktotal-1_key-0_value-1,a,3",                   // a deck slot not a number
        "version-2_inventotal-0_decktotal-2_key-0_value-_key-0_value-",           // a deck twice
        "version-x_inventotal-0",                                                  // version not a number
        "version-2_inventotal-0_decktotal-0_selectdeck-",                          // no deck choice
    };
    for (const std::string& text : cases) {
        // A new capture for each text keeps the error of one case from satisfying the check of the
        // next.
        LogCapture log;
        EXPECT_FALSE(SaveData::SetInvendata(text)) << text;
        // Several cases begin with a valid entry and fail later, so the parser must not touch the
        // held inventory until the whole text has been read.
        EXPECT_EQ(SaveData::invenData->ToText(), before) << text;
        EXPECT_TRUE(log.ErrorContains("invendata")) << text;
    }
    EXPECT_TRUE(SaveData::SetInvendata(""));  // an empty text changes nothing
    EXPECT_EQ(SaveData::invenData->ToText(), before);
}

TEST_F(InvenDataTest, UpgradeSpendsPiecesAndGoldOrNothing) {
    // The first upgrade takes 1050 gold to 950 and 6 pieces to 4. The next two attempts each lack
    // one of the two, first a piece and then 50 gold, and must spend neither.
    SaveData::baseData->curGold = 1050;
    inv.GainTankPiece(1, 6);
    // Level 1 -> 2 costs 2 pieces and 100 gold; level 2 -> 3 costs 5 pieces and 1000 gold.
    ASSERT_TRUE(inv.UpgradeLevel(1));
    EXPECT_EQ(inv.tanklist.at(1).level, 2);
    EXPECT_EQ(inv.tanklist.at(1).remainPiece, 4);
    EXPECT_EQ(SaveData::baseData->curGold, 950);
    EXPECT_FALSE(inv.UpgradeLevel(1));  // 4 pieces of 5
    inv.GainTankPiece(1, 1);
    EXPECT_FALSE(inv.UpgradeLevel(1));  // 950 gold of 1000
    EXPECT_EQ(inv.tanklist.at(1).remainPiece, 5);
    SaveData::baseData->curGold = 1000;
    ASSERT_TRUE(inv.UpgradeLevel(1));
    EXPECT_EQ(inv.tanklist.at(1).level, 3);
    EXPECT_EQ(inv.GetNextLevelPiece(1), 0);  // no row for level 4: the top level
    // The second upgrade used up all 5 pieces and all 1000 gold. At the top level new pieces still
    // pile up, but nothing can be bought with them.
    inv.GainTankPiece(1, 50);
    EXPECT_FALSE(inv.UpgradeLevel(1));
    EXPECT_EQ(inv.tanklist.at(1).remainPiece, 50);
    EXPECT_EQ(SaveData::baseData->curGold, 0);
    EXPECT_FALSE(inv.UpgradeLevel(99));
}

TEST_F(InvenDataTest, DeckEdits) {
    inv.ChangeDeckTank(0, 2, 7);  // full deck: the slot is replaced
    EXPECT_EQ(inv.decklist.at(0), (std::vector<int>{0, 1, 7, 3, 4, 5}));
    // Slot 3 is ignored here because deck 1 still has room. The next call adds the same tank
    // again, which a deck allows.
    inv.ChangeDeckTank(1, 3, 6);  // not full: appended
    inv.AddDeckTank(1, 6);
    EXPECT_EQ(inv.decklist.at(1), (std::vector<int>{6, 6}));
    inv.DelectDeckTank(1, 6);  // the first one only
    EXPECT_EQ(inv.decklist.at(1), (std::vector<int>{6}));
    EXPECT_EQ(inv.GetTableIndexOfDeck(0, 2), 7);
    EXPECT_EQ(inv.GetTableIndexOfDeck(0, 6), -1);
    // Both calls return the address of the same entry, so a change through the deck lookup reaches
    // the inventory itself. Tank 7 is found although it is not owned.
    EXPECT_EQ(inv.GetInvenDataOfDeck(0, 2), inv.GetInvenData(7));
    // The same arguments give null here, so the two lookups are not interchangeable.
    EXPECT_EQ(inv.GetInvenDataOfDeck2(0, 2), nullptr);
    EXPECT_TRUE(inv.GetDeckInOut(1, 6));
    inv.AddDeckTank(9, 1);  // no such deck
    inv.AddDeckTank(1, -1);  // a negative index has no stored form
    EXPECT_EQ(inv.decklist.size(), 5u);
    EXPECT_EQ(inv.decklist.at(1), (std::vector<int>{6}));
    EXPECT_TRUE(inv.bInvendataChanged);

    // The earlier edits set the mark; clearing it by hand lets the last check show that ChangeDeck
    // with true leaves it alone.
    inv.bInvendataChanged = false;
    inv.ChangeDeck(3, true);  // at entry: not a change of the record
    EXPECT_EQ(inv.selectDeck, 3);
    EXPECT_FALSE(inv.bInvendataChanged);
}

}  // namespace
