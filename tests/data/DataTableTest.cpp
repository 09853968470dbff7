/*
 * Loads a set of small CSV tables into a DataTable and checks what comes out: converted columns,
 * row keys, lookups, random draws, chapter scripts and texts. SetUp builds a new table for each
 * test, so a test may change rows or rewrite a script without affecting the next. Scripts are read
 * at their first GetChapterData call, not at load, so a test that rewrites one must do so before
 * that call. The language comes through a callback, which lets a test switch it by assigning a
 * field.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DataFixture.h"
#include "data/DataError.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Random.h"

namespace {

class DataTableTest : public DataFixture {
protected:
    std::unique_ptr<DataTable> table;
    E_LanguageKey language = E_LanguageKey::eEng;

    void SetUp() override {
        DataFixture::SetUp();
        table = TableController::LoadAll(Loader());
        // The callback reads the field at lookup time, so assigning language in the middle of a
        // test takes effect without a reload. It captures this, so the table must not be used
        // after the fixture is gone.
        table->SetLanguageSource([this] { return language; });
    }
};

TEST_F(DataTableTest, ConvertsTankColumns) {
    const TankBaseData* cannon = table->GetTankData(0);
    ASSERT_NE(cannon, nullptr);
    EXPECT_FLOAT_EQ(cannon->Skill_First, 1.5f);      // tenths
    EXPECT_FLOAT_EQ(cannon->Skill_LevelUp, 0.5f);
    EXPECT_FLOAT_EQ(cannon->during, 3.5f);           // tenths of a second
    EXPECT_FLOAT_EQ(cannon->increaseSpeed, 0.25f);   // thousandths
    EXPECT_EQ(cannon->tanktype, TANKTYPE::ENEMY_TERRIER);
    EXPECT_EQ(cannon->bulletTypeA, BULLET_TYPE::NORMAL);
    EXPECT_EQ(cannon->PriorityTargetB, E_PRIORITY_TARGET::NONE);
    EXPECT_EQ(cannon->SplashRange, 90);
    EXPECT_EQ(cannon->ClassName(), "CannonTank");
    EXPECT_EQ(cannon->name_txt, "Tank_name_0");
    EXPECT_EQ(table->GetTankData(1)->bulletTypeA, BULLET_TYPE::REPEAT_ATTACK);
    EXPECT_FLOAT_EQ(table->GetTankData(1)->increaseSpeed, 100.0f);
}

TEST_F(DataTableTest, ConvertsOtherTables) {
    const MonsterData* slime = table->GetEnemies(0);
    ASSERT_NE(slime, nullptr);
    EXPECT_FLOAT_EQ(slime->BaseSpeed, 0.9f);
    EXPECT_FALSE(slime->bFlying);
    EXPECT_TRUE(table->GetEnemies(2)->bFlying);
    EXPECT_EQ(table->GetEnemies(1001)->skillType, 1);

    const BulletDebuffData& slow = table->dic_BulletData.at(2);
    EXPECT_FLOAT_EQ(slow.continuousTime, -1.0f);
    EXPECT_FLOAT_EQ(slow.during, 2.0f);

    const StoreData& box = table->dic_StoreData.at(4);
    // Pins the width at compile time. decltype of a plain member access gives the declared type,
    // so the const of the reference does not matter.
    static_assert(std::is_same_v<decltype(box.price), std::int64_t>);
    EXPECT_EQ(box.price, 300);
    EXPECT_EQ(box.slotPos, 0);
    EXPECT_EQ(box.tapType, 2);

    EXPECT_EQ(table->dic_Localize.at("greeting").eng, "Hello, world");
    EXPECT_EQ(table->dic_WorldMapData.at(0).chapterName_eng, "Rustwood");
}

TEST_F(DataTableTest, KeysFromRowPositions) {
    // TankPiece has no level column: its rows are levels 2, 3, 4.
    EXPECT_EQ(table->dic_PieceLevelData.Keys(), (std::vector<int>{2, 3, 4}));
    // The key is the row position plus 2: level 3 is the second row, level 4 the third.
    EXPECT_EQ(table->dic_PieceLevelData.at(3).piece, 6);
    EXPECT_EQ(table->dic_PieceLevelData.at(4).price, std::int64_t{2500});

    // ChapterReward rows are kept by position, their chapter 0-based.
    EXPECT_EQ(table->dic_ChapterRewardData.Keys(), (std::vector<int>{0, 1}));
    EXPECT_EQ(table->dic_ChapterRewardData.at(0).Chapter, 0);
    EXPECT_EQ(table->dic_ChapterRewardData.at(1).Wave, 2);
    EXPECT_EQ(table->dic_ChapterRewardData.at(1).Character, 1);
}

TEST_F(DataTableTest, TalkLinesAreGroupedInFileOrder) {
    EXPECT_EQ(table->dic_CharTalk.Keys(), (std::vector<int>{0, 1}));
    const auto& lines = table->dic_CharTalk.at(0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].eng, "first");
    EXPECT_EQ(lines[1].eng, "second");
    EXPECT_EQ(lines[2].kor, "셋째");
}

TEST_F(DataTableTest, DictionariesKeepTableOrder) {
    EXPECT_EQ(table->dic_MonsterData.Keys(), (std::vector<int>{0, 2, 1001}));
    // Comparing vectors also compares the order, so the counts must be listed in the order of
    // TableNames().
    EXPECT_EQ(table->RowCounts().Keys(), DataTable::TableNames());
    EXPECT_EQ(table->RowCounts().at("Store"), 14);
}

TEST_F(DataTableTest, TankStatsAtLevel) {
    auto level1 = table->GetTankBaseDataOfLevel(0, 1);
    // Level 1 is the base record unchanged; growth is counted from level - 1.
    ASSERT_TRUE(level1);
    EXPECT_EQ(level1->baseAttack, 100);
    EXPECT_EQ(level1->baseSpeed, 5000);
    // increaseSpeed 0.25: 3 levels up add truncate(0.75) = 0, 4 levels up add 1.
    EXPECT_EQ(table->GetTankBaseDataOfLevel(0, 4)->baseSpeed, 5000);
    EXPECT_EQ(table->GetTankBaseDataOfLevel(0, 5)->baseSpeed, 5001);
    // The same three level-ups that add nothing to the speed add 12 to the attack.
    EXPECT_EQ(table->GetTankBaseDataOfLevel(0, 4)->baseAttack, 112);
    // The table's own record is left alone.
    EXPECT_EQ(table->GetTankData(0)->baseAttack, 100);
    // An unknown tank gives an empty result, whatever the level, so callers have to test it before
    // use.
    EXPECT_FALSE(table->GetTankBaseDataOfLevel(42, 3));
}

// Pointer lookups answer an absent key with nullptr and the name lookup with an empty text; none
// of them throws.
TEST_F(DataTableTest, LookupsOfAbsentKeys) {
    EXPECT_EQ(table->GetTankData(42), nullptr);
    EXPECT_EQ(table->GetEnemies(7), nullptr);
    EXPECT_EQ(table->GetDailyGift(6), nullptr);
    EXPECT_EQ(table->GetWorldMapNameText(9), "");
    // Tanks that do not attack (tanktype NONE) are left out.
    EXPECT_EQ(table->GetTanks().Keys(), (std::vector<int>{0, 1}));
}

TEST_F(DataTableTest, DailyGiftRowsCanBeChangedInPlace) {
    // The getter hands out a pointer into the dictionary, not a copy, so the write shows up in
    // dic_DailyGiftData.
    table->GetDailyGift(1)->Character = 9;
    EXPECT_EQ(table->dic_DailyGiftData.at(1).Character, 9);
    EXPECT_EQ(table->dic_DailyGiftData.at(1).randomPieceNumber, 10);
}

// The rate groups over every possible draw: which rate each a in [0, 100) picks.
std::map<int, int> GroupSizes(DataTable& t, int index) {
    // Must come before PickRateGroup: it builds the groups for this index, and they replace those
    // of the previous call. The map counts draws by the rate that was picked, not by tank.
    t.SetPieceRandom(index);
    std::map<int, int> sizes;
    for (int a = 0; a < 100; ++a) ++sizes[t.PickRateGroup(a)];
    return sizes;
}

// A draw belongs to the first group whose running sum is at least a. As draws start at 0, the
// first group gets one more than its rate and the last one fewer: 6 + 10 + 84 = 100.
TEST_F(DataTableTest, RateGroupsFollowTheRunningSum) {
    // {5, 10, 85}: a = 0..5, 6..15, 16..99.
    EXPECT_EQ(GroupSizes(*table, 1), (std::map<int, int>{{5, 6}, {10, 10}, {85, 84}}));
    EXPECT_EQ(table->list_PieceRandomRewardRateKey, (std::vector<int>{5, 10, 85}));
    // [10, 10, 80]: one group of tanks 0 and 1, one of tank 2, which takes every draw from 11 on.
    EXPECT_EQ(GroupSizes(*table, 2), (std::map<int, int>{{10, 11}, {80, 89}}));
    // Equal rates share one group, and that rate enters the running sum once. The sums are
    // therefore 10 and 90, and draws 91 to 99, beyond the last sum, still go to the group of 80.
    EXPECT_EQ(table->dic_PieceRandomRewardRate.at(10), (std::vector<int>{0, 1}));
    EXPECT_EQ(table->dic_PieceRandomRewardRate.at(80), (std::vector<int>{2}));
}

TEST_F(DataTableTest, RandomPieceTypeUnderASeededGenerator) {
    engine::Random random(42);
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[table->GetPieceRandomType(2, random)];
    // Checked before the shares, because counts[...] would add a missing tank with a count of
    // zero.
    ASSERT_EQ(counts.size(), 3u);
    // Tank 2 holds 89 of 100 draws; tanks 0 and 1 split the other 11 evenly.
    EXPECT_NEAR(counts[2] / 4000.0, 0.89, 0.03);
    EXPECT_NEAR(counts[0] / 4000.0, 0.055, 0.02);
    EXPECT_NEAR(counts[1] / 4000.0, 0.055, 0.02);

    engine::Random a(7), b(7);
    // Two generators with the same seed give the same sequence, so the results agree pair by pair.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(table->GetPieceRandomType(1, a), table->GetPieceRandomType(1, b));
    // An index without rates gives -1 instead of a tank.
    EXPECT_EQ(table->GetPieceRandomType(99, a), -1);
}

TEST_F(DataTableTest, ChapterDataIsOneDictionaryRefilledEachCall) {
    DataTable::WaveScript& first = table->GetChapterData(1);
    ASSERT_EQ(first.Keys(), (std::vector<int>{1, 2}));
    // This refers into the shared dictionary, so its checks stand before the next GetChapterData
    // call, which replaces the contents.
    const ChapterMonsterAppearData& mixed = first.at(1).at(3);
    EXPECT_EQ(mixed.enemyAppearList, (std::vector<int>{0, 2}));  // the trailing ";" adds nothing
    EXPECT_EQ(mixed.enemyLevelList, (std::vector<int>{0, 0}));
    EXPECT_EQ(first.at(2).at(1).enemyAppearList, (std::vector<int>{1001}));

    DataTable::WaveScript& second = table->GetChapterData(999);
    // Same address, new contents: first now shows the event script too. A caller that needs two
    // scripts at once has to copy one.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&second, &table->dic_ChapterMonsterAppearData);
    EXPECT_EQ(second.Keys(), (std::vector<int>{1}));
    EXPECT_EQ(second.at(1).at(2).enemyAppearList, (std::vector<int>{0}));
}

TEST_F(DataTableTest, AScriptIsReadAndCheckedOnItsFirstUseOnly) {
    // The start-up load leaves the scripts alone: a broken one stops the battle that needs it.
    Write("Chapter/Chapter01", "wave,second,Enemy,Level\n1,1,0,0\n2,1,77,0\n");
    DataTable fresh(Loader());
    fresh.LoadData();
    try {
        // Monster 77 has no row in the monster table, and this is noticed here, not in LoadData.
        fresh.GetChapterData(1);
        FAIL() << "an unknown monster should stop the script";
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), "CSV/Chapter/Chapter01.csv");
        EXPECT_EQ(e.Line(), 3);
        EXPECT_EQ(e.Column(), "3 \"Enemy\"");
    }

    ASSERT_EQ(table->GetChapterData(999).size(), 1u);
    // The new file has two waves; a size of 1 afterwards proves that it was not read again.
    Write("Chapter/Event01", "wave,second,Enemy,Level\n1,2,0,0\n2,1,0,0\n");
    EXPECT_EQ(table->GetChapterData(999).size(), 1u);  // kept from the first read
    // 1004 has not been asked for before, yet it gets the single wave read for 999: numbers with
    // the same table name share one read.
    EXPECT_EQ(table->GetChapterData(1004).size(), 1u);  // every number from 999 is the event map
}

// Numbers are padded to two digits and longer ones stay whole. 998 is the last that names a
// chapter of its own.
TEST_F(DataTableTest, ChapterTableNames) {
    EXPECT_EQ(DataTable::ChapterTableName(1), "Chapter/Chapter01");
    EXPECT_EQ(DataTable::ChapterTableName(3), "Chapter/Chapter03");
    EXPECT_EQ(DataTable::ChapterTableName(12), "Chapter/Chapter12");
    EXPECT_EQ(DataTable::ChapterTableName(998), "Chapter/Chapter998");
    EXPECT_EQ(DataTable::ChapterTableName(999), "Chapter/Event01");
    EXPECT_EQ(DataTable::ChapterTableName(1004), "Chapter/Event01");
}

TEST_F(DataTableTest, EnemyListsFromIntsAndTexts) {
    // Rewritten before the first use of chapter 1, since a script already read would be kept. A
    // cell with one number becomes a list of one, and "0;" gives the same list as "0".
    Write("Chapter/Chapter01", "wave,second,Enemy,Level\n1,1,0;2;1001,1;1;2\n1,2,2,4\n2,1,0;,3;\n");
    const auto& script = table->GetChapterData(1);
    EXPECT_EQ(script.at(1).at(1).enemyAppearList, (std::vector<int>{0, 2, 1001}));
    EXPECT_EQ(script.at(1).at(1).enemyLevelList, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(script.at(1).at(2).enemyAppearList, (std::vector<int>{2}));
    EXPECT_EQ(script.at(1).at(2).enemyLevelList, (std::vector<int>{4}));
    EXPECT_EQ(script.at(2).at(1).enemyAppearList, (std::vector<int>{0}));
}

TEST_F(DataTableTest, TextsInTheCurrentLanguage) {
    language = E_LanguageKey::eEng;
    EXPECT_EQ(table->GetText(E_LocalizeKey::yes), "Yes");
    EXPECT_EQ(table->GetText("no"), "No");
    EXPECT_EQ(table->GetWorldMapNameText(0), "Rustwood");
    language = E_LanguageKey::eKor;
    EXPECT_EQ(table->GetText(E_LocalizeKey::yes), "예");
    EXPECT_EQ(table->GetWorldMapNameText(0), "녹슨 숲");
    // No fallback: a key without a row is empty in every language.
    EXPECT_EQ(table->GetText("no_such_key"), "");
    // The member exists in the enum but has no row in these tables, so it ends like an unknown
    // name.
    EXPECT_EQ(table->GetText(E_LocalizeKey::AdsReady), "");
    language = E_LanguageKey::eSystem;  // anything but Korean reads English
    EXPECT_EQ(table->GetText("yes"), "Yes");
}

TEST_F(DataTableTest, TalkTextIsOneOfTheTanksLines) {
    engine::Random random(3);
    std::set<std::string> seen;
    // The set drops repeats. With even draws, the chance that 60 of them miss one of three lines
    // is below one in a billion, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 60; ++i) seen.insert(table->GetTalkText(0, random));
    EXPECT_EQ(seen, (std::set<std::string>{"first", "second", "third"}));
    // Tank 2 has no talk rows, which gives an empty text.
    EXPECT_EQ(table->GetTalkText(2, random), "");
    language = E_LanguageKey::eKor;
    EXPECT_EQ(table->GetTalkText(1, random), "활");
}

}  // namespace
