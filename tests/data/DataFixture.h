/*
 * Gives each data test a folder of its own, named after the running test. SetUp fills it from
 * Tables and TearDown deletes it; in between, Write and Remove change single files, and Loader
 * hands the folder to the code under test. The table texts come from static functions, so cases
 * can be built from them before a fixture exists.
 */
#pragma once
// A small, valid set of game tables written to a fresh folder on disk; a test replaces one file to
// plant the fault it is about.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data/CSVReader.h"

class DataFixture : public ::testing::Test {
protected:
    // Empty until SetUp has run, so the helpers below must not be used in a constructor.
    std::filesystem::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterized tests contain slashes, which would create nested folders.
        // "Faults/DataErrorTest.NamesFileLineAndColumn/MissingTable" becomes one folder name with
        // underscores.
        std::replace(name.begin(), name.end(), '/', '_');
        dir = std::filesystem::path(::testing::TempDir()) / "brasshold_data" / name;
        // Removes what an interrupted run may have left; a folder that does not exist is no error.
        std::filesystem::remove_all(dir);
        // An output stream creates no folders, so Chapter must exist before names such as
        // "Chapter/Chapter01" are written.
        std::filesystem::create_directories(dir / "CSV" / "Chapter");
        for (const auto& [name, text] : Tables()) Write(name, text);
    }

    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes CSV/<name>.csv.
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps the line breaks as given on every platform, and truncation replaces
        // the table that SetUp wrote. The stream closes on return, so the file is complete by
        // then.
        std::ofstream out(dir / "CSV" / (name + ".csv"), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Removing a table that is not there does nothing and raises no error.
    void Remove(const std::string& name) { std::filesystem::remove(dir / "CSV" / (name + ".csv")); }

    CSVReader::TextLoader Loader() const { return CSVReader::FolderLoader(dir); }

public:

    // Public and static because fault cases outside the class use it while the program starts.
    // Column positions count here: BaseAttack is the 16th, and expected errors name it by that
    // number.
    static std::string TankHeader() {
        return "index,Name,ShowingName,TankType,bulletTypeA,Skill_First,Skill_LevelUp,Skill_Merge,Skill_PowerUp,"
               "continuous,during,SplashRange,PriorityTargetA,PriorityTargetB,SearchingTarget,BaseAttack,baseRange,"
               "BaseSpeed,Attack_LevelUp,Attack_Merge,Attack_PowerUp,increaseSpeed,Image,fireSound,explosionSound,"
               "target_txt,story_txt,skill_txt,name_txt\n";
    }
    static std::string TankRows() {
        return "0,Cannon Tank,Cannon,1,0,15,5,20,10,0,35,90,0,99,0,100,280,5000,4,20,50,250,char_0,fire_cannon,hit_blast,"
               "Target_ground,Character_story_0,TankbaseData_skill_0,Tank_name_0\n"
               "1,Bow Tank,Bow,2,6,40,5,20,10,0,0,0,5,99,0,18,320,4300,2,80,40,100000,char_1,none,-,Target_all,"
               "Character_story_1,TankbaseData_skill_1,Tank_name_1\n"
               "2,Satellite Tank,Satellite,0,11,200,20,50,30,0,0,0,0,99,0,0,150,1000,0,0,0,0,char_2,none,-,"
               "Target_support,Character_story_2,TankbaseData_skill_6,Tank_name_2\n";
    }

    // The tables must agree with each other, or every test would meet a fault it did not plant.
    // Reward characters, talk keys and monster numbers all have their rows here. Each call builds
    // a new map, so a caller can change its copy freely.
    static std::map<std::string, std::string> Tables() {
        std::map<std::string, std::string> t;
        t["TankBaseData"] = TankHeader() + TankRows();
        t["BulletData"] = "BulletType,continuousTime,during\n2,-1.0,2.0\n3,1.0,3.5\n";
        // Key 0 appears three times on purpose: a tank may have several lines of talk, while a
        // repeated Localization key is a fault.
        t["CharTalk"] = "key,korean,english\n0,첫째,first\n1,활,bow\n0,둘째,second\n0,셋째,third\n";
        t["Localization"] =
            "key,english,korean\nyes,Yes,예\nno,No,아니요\n\"greeting\",\"Hello, world\",안녕하세요\n";
        // The endmap value 2 matches the two waves scripted in Chapter01 and the highest wave in
        // ChapterReward.
        t["WorldMapData"] = "index,endmap,chaptername,Eng_chaptername\n0,2,녹슨 숲,Rustwood\n";
        t["ExpUserLevel"] = "userLevel,userExp,levelUpGold,levelUpGem\n1,100,1000,30\n2,160,1500,30\n";
        t["MonsterBaseData"] =
            "index,Name,Hp,HP_Increase,BaseSpeed,Air,skillType,skillCooltime,tragetCount_min,targetCount_max,param1,exp,"
            "gold,Sp\n"
            "0,slime,100,20,9,0,0,0,0,0,0,1,10,8\n"
            "2,bat,30,8,13,1,0,0,0,0,0,1,10,8\n"
            "1001,slimeking,1500,500,6,0,1,12,2,4,0,30,300,150\n";
        t["TankPiece"] = "piece,gold\n3,500\n6,1200\n10,2500\n";
        t["DailyLoginGift"] = "index,redgem,fuel,gold,randomPieceNumber,pieceType\n0,0,10,5000,0,0\n1,50,0,0,10,1\n";
        // One column for each of the three tanks, and the numbers in a row add up to 100, as in 5
        // + 10 + 85.
        t["TankPieceRandomReward"] = "index,tank1,tank2,tank3\n1,5,10,85\n2,10,10,80\n";
        // Each tap needs its full set of positions: leaving out row 3, the third slot of tap 1, is
        // one of the planted faults.
        t["Store"] =
            "index,position,saleType,valueMin,valueMax,unitPrice,pieceType,tap\n"
            "1,1,2,5,10,300,1,1\n2,2,3,10,20,150,1,1\n3,3,1,10000,50000,0,0,1\n"
            "4,0,3,30,30,300,1,2\n5,1,3,90,90,800,1,2\n6,2,3,30,30,300,2,2\n7,3,3,30,30,300,2,2\n8,4,3,30,30,300,2,2\n"
            "9,0,1,20000,20000,0,0,3\n10,1,1,50000,50000,100,0,3\n11,2,1,600000,600000,1000,0,3\n"
            "12,3,0,20,20,0,0,3\n13,4,0,1000,1000,0,0,3\n14,5,0,5500,5500,0,0,3\n";
        t["RewardPerWave"] = "chapter,pieceType,pieceMin,pieceMax,pieceProb,gemMin,gemMax,gemConstant\n1,1,5,10,100,5,10,400\n";
        t["ChapterReward"] =
            "Chapter,Wave,Gold,Gem,RandomPiece_index,RandomPiece_count,Character\n1,1,1000,0,1,5,0\n1,2,3000,50,0,0,1\n";
        // The list "0;2;" ends in a separator and still goes with two levels, so a closing
        // semicolon adds no monster.
        t["Chapter/Chapter01"] = "wave,second,Enemy,Level\n1,1,0,0\n1,3,0;2;,0;0\n2,1,1001,1\n2,5,0,1\n";
        t["Chapter/Event01"] = "wave,second,Enemy,Level\n1,2,0,0\n";
        return t;
    }
};
