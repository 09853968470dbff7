/*
 * Loads the game's real tables once for the whole suite and holds them against the rules the
 * game's code and design depend on. The first tests check that tanks, bullets and skill texts
 * agree; the later ones check the starter deck, the monsters, and how hard the chapter scripts
 * grow. The table is shared between the tests, so a change made to it by one is seen by those
 * after it. A failure here usually calls for a change in the CSV data, or in a rule that the
 * design has moved away from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "data/DataTable.h"
#include "data/DataValidator.h"
#include "data/TableController.h"
#include "core/ConstValue.h"
#include "../TestFiles.h"

// The game's own tables: they must load, agree with each other and hold the game we designed.
namespace {


class ShippedContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static storage outlives the tests, so release() passes ownership to a raw pointer that
        // TearDownTestSuite deletes.
        table = TableController::LoadAll(CSVReader::FolderLoader(ShippedAssets())).release();
        // Needs the table loaded just before, as the script check looks into it.
        scripts = new std::vector<DataValidator::ScriptSummary>(DataValidator::CheckChapterScripts(*table));
    }
    static void TearDownTestSuite() {
        delete table;
        delete scripts;
    }
    static DataTable* table;
    static std::vector<DataValidator::ScriptSummary>* scripts;

    // Adds up the health of one spawn. The two lists run in parallel: level i belongs to enemy i,
    // and level 0 means plain Hp. With Hp 100, HP_Increase 20 and level 3, a monster counts 160.
    // It relies on lists of equal length and on monsters that exist.
    static int Hp(const ChapterMonsterAppearData& spawn) {
        int hp = 0;
        for (std::size_t i = 0; i < spawn.enemyAppearList.size(); ++i) {
            const MonsterData* m = table->GetEnemies(spawn.enemyAppearList[i]);
            hp += m->Hp + spawn.enemyLevelList[i] * m->HP_Increase;
        }
        return hp;
    }
};
DataTable* ShippedContentTest::table = nullptr;
std::vector<DataValidator::ScriptSummary>* ShippedContentTest::scripts = nullptr;

TEST_F(ShippedContentTest, EveryTextIsThereInBothLanguages) { EXPECT_NO_THROW(DataValidator::CheckTexts(*table)); }

TEST_F(ShippedContentTest, FourteenTankKindsOneForEachBodyClass) {
    // The spelling has to match ClassName() exactly, odd forms such as "Dualtank" included.
    const std::set<std::string> classes{"BoltTank", "BowTank",    "CannonTank", "Dualtank",    "IceTank",
                                        "LaserTank", "MineTank",  "MultiTank",  "PoisionTank", "RocketTank",
                                        "SatelliteTank", "ShieldTank", "WindTank", "WoodTank"};
    std::set<std::string> seen;
    std::set<BULLET_TYPE> bullets;
    ASSERT_EQ(table->dic_TankBaseData.size(), 14u);
    // Indexes must run from 0 to 13 without a gap.
    for (int i = 0; i < 14; ++i) {
        const TankBaseData* tank = table->GetTankData(i);
        ASSERT_NE(tank, nullptr) << i;
        EXPECT_TRUE(classes.count(tank->ClassName())) << tank->tankName;
        seen.insert(tank->ClassName());
        bullets.insert(tank->bulletTypeA);
        // The character's animation states are named after the part of "unit_{0}" before any "(".
        EXPECT_EQ(tank->showingName.find_first_of("_( "), std::string::npos) << tank->showingName;
    }
    // With 14 tanks and 14 names, equal sets mean that no class is used twice.
    EXPECT_EQ(seen, classes);
    // Each bullet type from 0 to 12 except NONE needs a tank that fires it. A type numbered above
    // 12 is not covered until this bound is raised.
    for (int b = 0; b <= 12; ++b)
        if (b != static_cast<int>(BULLET_TYPE::NONE)) {
            EXPECT_TRUE(bullets.count(static_cast<BULLET_TYPE>(b))) << "bullet type " << b << " unused";
        }
}

TEST_F(ShippedContentTest, BodyClassesFireTheBulletTheirBehaviourNeeds) {
    const std::map<std::string, std::set<BULLET_TYPE>> needs{
        {"BoltTank", {BULLET_TYPE::ATTACKSPEED}}, {"Dualtank", {BULLET_TYPE::ATTACKSPEED}},
        {"BowTank", {BULLET_TYPE::REPEAT_ATTACK}}, {"RocketTank", {BULLET_TYPE::DISTANCE}},
        {"WoodTank", {BULLET_TYPE::DISTANCE}},    {"MineTank", {BULLET_TYPE::MINE}},
        {"PoisionTank", {BULLET_TYPE::CONTINUOUS}}, {"WindTank", {BULLET_TYPE::WIND}},
        {"SatelliteTank", {BULLET_TYPE::BUFF_ATTACK}}};
    for (const auto& [index, tank] : table->dic_TankBaseData) {
        auto it = needs.find(tank.ClassName());
        // Classes missing from the map, such as CannonTank, may fire any bullet.
        if (it != needs.end()) {
            EXPECT_TRUE(it->second.count(tank.bulletTypeA)) << tank.tankName;
        }
        if (tank.bulletTypeA == BULLET_TYPE::MOVE_DECREASE || tank.bulletTypeA == BULLET_TYPE::RIGIDSHOT) {
            EXPECT_EQ(tank.continuousTime, -1) << tank.tankName << ": a slow or stun is applied once";
        }
        if (tank.bulletTypeA == BULLET_TYPE::CONTINUOUS) {
            // Damage over time needs a positive interval, the opposite of the -1 that slows and
            // stuns carry.
            EXPECT_GT(tank.continuousTime, 0) << tank.tankName;
        }
        // A tank that buffs others may have no attack of its own.
        if (tank.bulletTypeA != BULLET_TYPE::BUFF_ATTACK) {
            EXPECT_GT(tank.baseAttack, 0) << tank.tankName;
        }
    }
}

TEST_F(ShippedContentTest, SkillTextsShowTheValuesTheTankUses) {
    // The checks below search for English wording. The source stays set on the shared table after
    // this test.
    table->SetLanguageSource([] { return E_LanguageKey::eEng; });
    for (const auto& [index, tank] : table->dic_TankBaseData) {
        // Formulas of the skill texts: 7, 12, 13 show a duration; 8 and 10 the attack, whose level-up
        // step is Skill_LevelUp; the others the skill sum.
        const std::string& key = tank.skill_txt;
        switch (tank.bulletTypeA) {
            case BULLET_TYPE::MOVE_DECREASE:
            case BULLET_TYPE::SATELLITE:
            case BULLET_TYPE::WIND:
                EXPECT_TRUE(key == "TankbaseData_skill_7" || key == "TankbaseData_skill_12" || key == "TankbaseData_skill_13")
                    << tank.tankName;
                break;
            case BULLET_TYPE::MINE:
            case BULLET_TYPE::CONTINUOUS:
                EXPECT_TRUE(key == "TankbaseData_skill_8" || key == "TankbaseData_skill_10") << tank.tankName;
                // The text takes its step from Skill_LevelUp while the tank grows by
                // Attack_LevelUp; if the two differed, the player would read a wrong number.
                EXPECT_FLOAT_EQ(tank.Skill_LevelUp, static_cast<float>(tank.Attack_LevelUp)) << tank.tankName;
                break;
            case BULLET_TYPE::REPEAT_ATTACK:
                EXPECT_EQ(key, "TankbaseData_skill_1") << tank.tankName;
                break;
            default:
                break;
        }
        if (tank.bulletTypeA == BULLET_TYPE::MOVE_DECREASE) {
            // The slow's strength is written into the text; it must be the one the tank applies.
            std::string percent = std::to_string(static_cast<int>(tank.Skill_First)) + "%";
            // A Skill_First of 30 has to appear as "30%". The percentage is fixed wording, so
            // changing the column means changing the text as well.
            EXPECT_NE(table->GetText(key).find(percent), std::string::npos) << table->GetText(key);
        }
        if (tank.bulletTypeA == BULLET_TYPE::WIND) {
            // A Skill_First of 6 has to read "Every 6 seconds".
            std::string every = "Every " + std::to_string(static_cast<int>(tank.Skill_First)) + " seconds";
            EXPECT_NE(table->GetText(key).find(every), std::string::npos) << table->GetText(key);
        }
    }
}

TEST_F(ShippedContentTest, StarterDeckReachesTheAirAndGiftTanksExist) {
    int airAttackers = 0;
    for (int index : ConstValue::INIT_INVEN_TANK_INDEX) {
        const TankBaseData* tank = table->GetTankData(index);
        ASSERT_NE(tank, nullptr);
        // Counts tanks that aim at flying enemies and also deal damage; a pure helper does not
        // count.
        if (tank->tanktype == TANKTYPE::ENEMY_FLY && tank->baseAttack > 0) ++airAttackers;
    }
    EXPECT_GE(airAttackers, 2);
    EXPECT_NE(table->GetTankData(ConstValue::DAY_5_CHAR), nullptr);
    EXPECT_NE(table->GetTankData(ConstValue::DAY_7_CHAR), nullptr);
    // The gift days carry random pieces that the daily reward turns into the gift tank.
    EXPECT_GT(table->GetDailyGift(2)->randomPieceNumber, 0);
    EXPECT_GT(table->GetDailyGift(4)->randomPieceNumber, 0);
    for (int day = 0; day <= 6; ++day) EXPECT_NE(table->GetDailyGift(day), nullptr) << day;
}

TEST_F(ShippedContentTest, FiveMonstersPerChapterAndABossOfEachKind) {
    // Each chapter brings one boss, so the four boss kinds expected at the end need at least four
    // chapters.
    ASSERT_GE(table->dic_WorldMapData.size(), 4u);
    std::set<int> skills;
    for (const auto& [index, map] : table->dic_WorldMapData) {
        int chapter = index + 1;
        int flying = 0;
        for (int k = 0; k < 5; ++k) {
            // Map indexes start at 0 and chapter numbers at 1. Index 2 is chapter 3, with monsters
            // 10 to 14 and boss 1003.
            const MonsterData* m = table->GetEnemies(index * 5 + k);
            ASSERT_NE(m, nullptr) << "chapter " << chapter << " monster " << k;
            EXPECT_EQ(m->skillType, 0);
            // A bool adds 0 or 1. The bounds below then ask for a mix: at least one flyer, but not
            // all five.
            flying += m->bFlying;
        }
        EXPECT_GE(flying, 1) << "chapter " << chapter;
        EXPECT_LT(flying, 5) << "chapter " << chapter;
        const MonsterData* boss = table->GetEnemies(1000 + chapter);
        ASSERT_NE(boss, nullptr) << "boss of chapter " << chapter;
        skills.insert(boss->skillType);
    }
    // Equality also rules out a boss with a kind outside 1 to 4, not just a missing one.
    EXPECT_EQ(skills, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(ShippedContentTest, ChapterScriptsBuildPressureWithRegularBosses) {
    for (const auto& [index, map] : table->dic_WorldMapData) {
        const DataTable::WaveScript script = table->ReadChapterScript(index + 1);
        ASSERT_GE(script.size(), 10u);
        ASSERT_LE(script.size(), 20u);
        int sinceBoss = 0;
        std::vector<int> waveHp;
        for (const auto& [wave, seconds] : script) {
            int length = 0, hp = 0;
            bool boss = false;
            for (const auto& [second, spawn] : seconds) {
                // A wave lasts until its latest spawn second.
                length = std::max(length, second);
                hp += Hp(spawn);
                // Any skillType other than 0 marks a boss, and one boss is enough for the whole
                // wave.
                for (int m : spawn.enemyAppearList) boss |= table->GetEnemies(m)->skillType != 0;
            }
            EXPECT_GE(length, 20) << "chapter " << index + 1 << " wave " << wave;
            EXPECT_LE(length, 45) << "chapter " << index + 1 << " wave " << wave;
            // Counts the waves since the last boss, starting at 0 before the first wave. A first
            // boss in wave 5 passes, as the count has reached 4; in wave 6 it fails, because wave
            // 5 brings the count to 5.
            sinceBoss = boss ? 0 : sinceBoss + 1;
            EXPECT_LT(sinceBoss, 5) << "chapter " << index + 1 << " goes five waves without a boss at wave " << wave;
            waveHp.push_back(hp);
        }
        EXPECT_GT(waveHp.back(), waveHp.front()) << "chapter " << index + 1;
        int firstHalf = 0, secondHalf = 0;
        // With an odd number of waves the middle one goes to the second half: of 11 waves, 5 are
        // in the first half and 6 in the second.
        for (std::size_t w = 0; w < waveHp.size(); ++w) (w < waveHp.size() / 2 ? firstHalf : secondHalf) += waveHp[w];
        EXPECT_GT(secondHalf, firstHalf) << "chapter " << index + 1;
    }
    // Chapters grow harder one after the other.
    int previous = 0;
    for (const auto& [index, map] : table->dic_WorldMapData) {
        int total = 0;
        for (const auto& [wave, seconds] : table->ReadChapterScript(index + 1))
            for (const auto& [second, spawn] : seconds) total += Hp(spawn);
        // Strictly more health than the chapter before; the first chapter is compared with 0.
        EXPECT_GT(total, previous) << "chapter " << index + 1;
        previous = total;
    }
    EXPECT_GE(table->ReadChapterScript(ConstValue::EVENTMAP_INDEX).size(), 30u);
}

TEST_F(ShippedContentTest, ProgressionTablesAreLongEnough) {
    EXPECT_GE(table->dic_LevelData.size(), 30u);
    // Level 2 is the first upgrade, so the table has no row for level 1.
    ASSERT_TRUE(table->dic_PieceLevelData.Contains(2));
    EXPECT_TRUE(table->dic_PieceLevelData.Contains(10));
    std::int64_t price = 0;
    for (const auto& [level, cost] : table->dic_PieceLevelData) {
        // Prices must rise strictly in table order, and starting from 0 makes the first one
        // positive.
        EXPECT_GT(cost.price, price) << "level " << level;
        price = cost.price;
    }
    // One reward row per chapter: a new chapter needs a row in both tables.
    EXPECT_EQ(table->dic_RewardPerWaveData.size(), table->dic_WorldMapData.size());
}

}  // namespace
