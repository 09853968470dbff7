/*
 * Plants one fault at a time in an otherwise valid set of tables and checks that loading stops
 * with an error naming the exact file, line and column. The fixture writes the sound tables, the
 * test overwrites or removes one of them, and TableController loads the result. A last test checks
 * that a failed reload leaves the data of the earlier load in place.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/DataError.h"
#include "data/DataTable.h"
#include "data/TableController.h"

namespace {

// One planted fault: the table to overwrite (empty: remove `table`), and where the error must point.
struct Fault {
    const char* name;
    const char* table;
    std::string text;  // empty: the file is removed
    const char* file;
    int line;
    // Normally the column number from 1 and the quoted name, as in 16 "BaseAttack". When the row
    // has no such cell, only the quoted name is expected.
    const char* column;  // expected column label; "" for a fault of the whole file
};

// Lets GoogleTest print the case name when a test fails.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// Changes the first match only. Text that is not found is reported, because the table would
// otherwise stay valid and the case would plant no fault.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos) text.replace(pos, from.size(), to);
    return text;
}

// Builds the fixture's full tank table with one edit. The searched text must match the fixture
// rows character by character, so changing those rows means changing the cases too.
std::string Tanks(const std::string& from, const std::string& to) {
    return Replace(DataFixture::TankHeader() + DataFixture::TankRows(), from, to);
}

// Must stand above kFaults: strings at this level are built in the order they are written, and the
// case table copies this one.
const std::string kMonsterHeader =
    "index,Name,Hp,HP_Increase,BaseSpeed,Air,skillType,skillCooltime,tragetCount_min,targetCount_max,param1,exp,gold,Sp\n";

// Each case breaks one rule and leaves the rest sound, so the reported place can only be the
// planted one. Many faults lie between tables: the fixture has tanks 0 to 2, so a talk for tank 5
// or a reward of tank 7 points at nothing, and a tank4 column has no tank behind it. Others lie in
// a single cell, such as 3000000000, which is above the 32-bit limit of 2147483647. For a
// duplicate, the expected line is that of the later row.
const Fault kFaults[] = {
    {"MissingTable", "Store", "", "CSV/Store.csv", 0, ""},
    {"MissingColumn", "TankBaseData", Tanks("BaseSpeed,", "Speed,"), "CSV/TankBaseData.csv", 2, "\"BaseSpeed\""},
    {"TextInAWholeNumberColumn", "TankBaseData", Tanks("Bow,2,6,40,5,20,10,0,0,0,5,99,0,18,", "Bow,2,6,40,5,20,10,0,0,0,5,99,0,lots,"),
     "CSV/TankBaseData.csv", 3, "16 \"BaseAttack\""},
    {"FractionInAWholeNumberColumn", "MonsterBaseData", kMonsterHeader + "0,slime,100.5,20,9,0,0,0,0,0,0,1,10,8\n",
     "CSV/MonsterBaseData.csv", 2, "3 \"Hp\""},
    {"DuplicateKey", "MonsterBaseData",
     kMonsterHeader + "0,slime,100,20,9,0,0,0,0,0,0,1,10,8\n2,bat,30,8,13,1,0,0,0,0,0,1,10,8\n0,ooze,90,20,9,0,0,0,0,0,0,1,10,8\n",
     "CSV/MonsterBaseData.csv", 4, "1 \"index\""},
    {"DuplicateTextKey", "Localization", "key,english,korean\nyes,Yes,예\nyes,Yep,응\n", "CSV/Localization.csv", 3, "1 \"key\""},
    {"FloatColumnWrittenWhole", "BulletData", "BulletType,continuousTime,during\n2,-1,2.0\n", "CSV/BulletData.csv", 2,
     "2 \"continuousTime\""},
    {"TextColumnHoldingANumber", "Localization", "key,english,korean\nyes,Yes,예\nno,123,아니요\n", "CSV/Localization.csv", 3,
     "2 \"english\""},
    {"ShortRowLacksAColumn", "WorldMapData", "index,endmap,chaptername,Eng_chaptername\n0,2,녹슨 숲\n", "CSV/WorldMapData.csv",
     2, "\"Eng_chaptername\""},
    {"GoldBeyond32Bits", "TankPiece", "piece,gold\n3,500\n6,3000000000\n", "CSV/TankPiece.csv", 3, "2 \"gold\""},
    {"UnknownBulletType", "TankBaseData", Tanks("Bow,2,6,", "Bow,2,13,"), "CSV/TankBaseData.csv", 3, "5 \"bulletTypeA\""},
    {"TalkOfAMissingTank", "CharTalk", "key,korean,english\n0,첫째,first\n0,둘째,second\n5,다섯,five\n", "CSV/CharTalk.csv", 4,
     "1 \"key\""},
    {"RewardOfAMissingTank", "ChapterReward",
     "Chapter,Wave,Gold,Gem,RandomPiece_index,RandomPiece_count,Character\n1,1,1000,0,1,5,0\n1,2,3000,50,0,0,7\n",
     "CSV/ChapterReward.csv", 3, "7 \"Character\""},
    {"RewardBeyondTheLastWave", "ChapterReward",
     "Chapter,Wave,Gold,Gem,RandomPiece_index,RandomPiece_count,Character\n1,3,1000,0,1,5,0\n", "CSV/ChapterReward.csv", 2,
     "2 \"Wave\""},
    {"RandomTableBeyondTheTanks", "TankPieceRandomReward", "index,tank1,tank2,tank3,tank4\n1,5,10,80,5\n",
     "CSV/TankPieceRandomReward.csv", 2, "5 \"tank4\""},
    {"RandomTableWithAStrayColumn", "TankPieceRandomReward", "index,tank1,tank2,weight\n1,5,10,85\n",
     "CSV/TankPieceRandomReward.csv", 2, "\"tank3\""},
    {"GiftFromAMissingRandomTable", "DailyLoginGift", "index,redgem,fuel,gold,randomPieceNumber,pieceType\n0,50,0,0,10,8\n",
     "CSV/DailyLoginGift.csv", 2, "6 \"pieceType\""},
    {"GiftWithTooManyKinds", "DailyLoginGift", "index,redgem,fuel,gold,randomPieceNumber,pieceType\n0,50,10,500,10,1\n",
     "CSV/DailyLoginGift.csv", 2, "5 \"randomPieceNumber\""},
    {"DailySlotMissing", "Store",
     "index,position,saleType,valueMin,valueMax,unitPrice,pieceType,tap\n1,1,2,5,10,300,1,1\n2,2,3,10,20,150,1,1\n"
     "4,0,3,30,30,300,1,2\n5,1,3,90,90,800,1,2\n6,2,3,30,30,300,2,2\n7,3,3,30,30,300,2,2\n8,4,3,30,30,300,2,2\n"
     "9,0,1,20000,20000,0,0,3\n10,1,1,50000,50000,100,0,3\n11,2,1,600000,600000,1000,0,3\n"
     "12,3,0,20,20,0,0,3\n13,4,0,1000,1000,0,0,3\n14,5,0,5500,5500,0,0,3\n",
     "CSV/Store.csv", 0, ""},
    {"MonsterMissingFromAScript", "Chapter/Chapter01", "wave,second,Enemy,Level\n1,1,0,0\n1,3,0;55,0;0\n2,1,1001,1\n",
     "CSV/Chapter/Chapter01.csv", 3, "3 \"Enemy\""},
    {"SecondTwiceInAWave", "Chapter/Chapter01", "wave,second,Enemy,Level\n1,1,0,0\n1,1,2,0\n2,1,1001,1\n",
     "CSV/Chapter/Chapter01.csv", 3, "2 \"second\""},
    {"LevelsDoNotMatchMonsters", "Chapter/Chapter01", "wave,second,Enemy,Level\n1,1,0;2,0\n2,1,1001,1\n",
     "CSV/Chapter/Chapter01.csv", 2, "4 \"Level\""},
    {"SecondZeroIsNeverReached", "Chapter/Chapter01", "wave,second,Enemy,Level\n1,1,0,0\n2,0,1001,1\n",
     "CSV/Chapter/Chapter01.csv", 3, "2 \"second\""},
    {"WaveSkipped", "Chapter/Chapter01", "wave,second,Enemy,Level\n1,1,0,0\n3,1,1001,1\n", "CSV/Chapter/Chapter01.csv", 3,
     "1 \"wave\""},
    {"ScriptShorterThanItsChapter", "Chapter/Chapter01", "wave,second,Enemy,Level\n1,1,0,0\n1,4,2,0\n",
     "CSV/Chapter/Chapter01.csv", 3, "1 \"wave\""},
    {"MissingEventScript", "Chapter/Event01", "", "CSV/Chapter/Event01.csv", 0, ""},
};

// Adds only the parameter interface, because DataFixture already derives from the GoogleTest base
// class and a second copy of that base would clash.
class DataErrorTest : public DataFixture, public ::testing::WithParamInterface<Fault> {};

TEST_P(DataErrorTest, NamesFileLineAndColumn) {
    const Fault& f = GetParam();
    // SetUp has already written the sound tables, so this changes a single file.
    if (f.text.empty())
        Remove(f.table);
    else
        Write(f.table, f.text);
    try {
        TableController::LoadAll(Loader());
        // Reached only if no error was thrown; without it, a fault that goes unnoticed would pass
        // the test.
        FAIL() << "the load should have stopped";
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), f.file) << e.what();
        EXPECT_EQ(e.Line(), f.line) << e.what();
        EXPECT_EQ(e.Column(), f.column) << e.what();
        std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the file name.
        EXPECT_EQ(message.rfind(f.file, 0), 0u) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, DataErrorTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes no parameter, so its test runs once and not for each fault.
class DataReloadTest : public DataFixture {};

TEST_F(DataReloadTest, AFailedLoadChangesNothing) {
    DataTable table(Loader());
    table.LoadData();
    // Confirms the good first load, since the checks after the failed one compare against it.
    ASSERT_EQ(table.dic_TankBaseData.size(), 3u);
    // The last table to load breaks: everything loaded before it must not replace the good data.
    Write("TankBaseData", TankHeader() + "0,Lone Tank,Lone,1,0,0,0,0,0,0,0,0,0,99,0,10,200,3000,1,50,40,0,char_0,none,-,"
                                         "Target_ground,Character_story_0,TankbaseData_skill_0,Tank_name_0\n");
    // The gold cell holds "x" where a number belongs.
    Write("ChapterReward", "Chapter,Wave,Gold,Gem,RandomPiece_index,RandomPiece_count,Character\n1,1,x,0,1,5,0\n");
    EXPECT_THROW(table.LoadData(), DataError);
    // The replacement table has one tank, so a size of 1 would mean that the failed load had
    // leaked through.
    EXPECT_EQ(table.dic_TankBaseData.size(), 3u);
    EXPECT_EQ(table.dic_ChapterRewardData.size(), 2u);
    // Checks the content as well as the size: the replacement row for the same index is named
    // "Lone Tank".
    EXPECT_EQ(table.GetTankData(0)->tankName, "Cannon Tank");
}

}  // namespace
