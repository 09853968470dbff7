/*
 * Checks the game's tables against one another and against the limits the game relies on, throwing
 * a DataError at the first fault. CheckReferences runs inside a load: it walks the raw rows, which
 * carry the line numbers for messages, and asks the already filled records whether an index
 * exists. Wave scripts go through CheckScript, either one at a time when a battle asks for its
 * chapter or all together. CheckTexts is a separate pass over a loaded table; it reads the text
 * tables again through the table's loader and uses Placeholders and FormatArguments to compare
 * each text with the values the game passes.
 */
#include "data/DataValidator.h"

#include <algorithm>
#include <set>

#include "data/CSVReader.h"
#include "data/DataError.h"
#include "data/DataTable.h"
#include "data/E_LocalizeKey.h"
#include "data/RowReader.h"
#include "core/ConstValue.h"

namespace {

template <typename Fn>
void EachRow(const DataValidator::TableRows& tables, const std::string& name, Fn fn) {
    const std::vector<CsvRow>* rows = tables.Find(name);
    // A table missing from the map is skipped without an error, so fn simply never runs for it.
    if (!rows) return;
    const std::string file = CSVReader::FileName(name);
    for (const CsvRow& row : *rows) {
        RowReader r(row, file);
        fn(r);
    }
}

std::string Str(int v) { return std::to_string(v); }

// Needs the typed records of t complete, because almost any row may refer to another table. Range
// checks come before the code that depends on them, so their order within a row matters.
void CheckTables(const DataTable& t, const DataValidator::TableRows& tables) {
    auto isTank = [&](int i) { return t.dic_TankBaseData.Contains(i); };
    auto isRandomTable = [&](int i) { return t.dic_PieceRandomReward.Contains(i); };
    auto needRandomTable = [&](const RowReader& r, const char* column) {
        int i = r.Int(column);
        if (!isRandomTable(i)) r.Fail(column, "there is no random-piece table " + Str(i) + " in TankPieceRandomReward");
    };
    auto atLeast = [](const RowReader& r, const char* column, int min) {
        if (r.Int(column) < min) r.Fail(column, "must be at least " + Str(min) + ", found " + Str(r.Int(column)));
    };

    // A tank numbered -1 could not be told from GetPieceRandomType's answer for a missing table.
    EachRow(tables, "TankBaseData", [&](RowReader& r) { atLeast(r, "index", 0); });

    EachRow(tables, "CharTalk", [&](RowReader& r) {
        if (!isTank(r.Int("key"))) r.Fail("key", "there is no tank with index " + Str(r.Int("key")));
    });

    EachRow(tables, "WorldMapData", [&](RowReader& r) {
        int index = r.Int("index");
        // From EVENTMAP_INDEX up, GetMapNameText answers with the event map's title, so a world
        // map numbered there could never show its own name.
        if (index < 0 || index >= ConstValue::EVENTMAP_INDEX)
            r.Fail("index", "a chapter index runs from 0 to " + Str(ConstValue::EVENTMAP_INDEX - 1) + ", found " + Str(index));
        atLeast(r, "endmap", 1);
    });

    {
        // Lives outside the callback to count across rows: levels 1, 2, 4 fail at the third row,
        // where 3 was expected.
        int expected = 1;
        EachRow(tables, "ExpUserLevel", [&](RowReader& r) {
            if (r.Int("userLevel") != expected)
                r.Fail("userLevel", "levels must run 1, 2, 3 ... without gaps; expected " + Str(expected));
            ++expected;
            atLeast(r, "userExp", 1);
            atLeast(r, "levelUpGold", 0);
            atLeast(r, "levelUpGem", 0);
        });
    }

    EachRow(tables, "MonsterBaseData", [&](RowReader& r) {
        int index = r.Int("index");
        bool boss = r.Int("skillType") != 0;
        // A boss's index minus the offset picks its atlas; an ordinary monster's index / 5 + 1 its chapter.
        constexpr int offset = ConstValue::BOSS_INDEX_OFFSET;
        // The offset itself is refused for both kinds: as a boss it would stand for chapter 0, and
        // ordinary monsters end one below it.
        if (boss && index <= offset)
            r.Fail("index", "a boss is numbered " + Str(offset) + " + its chapter, found " + Str(index));
        if (!boss && (index < 0 || index >= offset))
            r.Fail("index", "an ordinary monster is numbered 0 to " + Str(offset - 1) + ", found " + Str(index));
        atLeast(r, "Hp", 1);
        atLeast(r, "HP_Increase", 0);
        atLeast(r, "BaseSpeed", 1);
        atLeast(r, "exp", 0);
        atLeast(r, "gold", 0);
        atLeast(r, "Sp", 0);
        if (boss) {
            // The boss walks skillCooltime - 2 seconds between skills.
            atLeast(r, "skillCooltime", 3);
            atLeast(r, "tragetCount_min", 1);
            if (r.Int("targetCount_max") < r.Int("tragetCount_min"))
                r.Fail("targetCount_max", "is below tragetCount_min");
            if (r.Int("skillType") == 4) atLeast(r, "param1", 1);
        }
    });

    EachRow(tables, "TankPiece", [&](RowReader& r) {
        atLeast(r, "piece", 1);
        // atLeast reads a 32-bit column, so this 64-bit amount is compared by hand.
        if (r.Int64("gold") < 1) r.Fail("gold", "a level must cost some gold, found " + std::to_string(r.Int64("gold")));
    });

    EachRow(tables, "DailyLoginGift", [&](RowReader& r) {
        int day = r.Int("index");
        if (day < 0 || day > 6) r.Fail("index", "the gift cycle has days 0 to 6, found " + Str(day));
        atLeast(r, "redgem", 0);
        atLeast(r, "fuel", 0);
        atLeast(r, "randomPieceNumber", 0);
        if (r.Int64("gold") < 0) r.Fail("gold", "cannot be negative");
        // Counts the kinds of fixed reward, not their amounts: 10 gems, no fuel and 5000 gold make
        // 2, which leaves one of the three slots for random pieces.
        int fixed = (r.Int("redgem") > 0) + (r.Int("fuel") > 0) + (r.Int64("gold") > 0);
        // pieceType matters only when pieces are given, so a day without them may hold any number
        // there.
        if (r.Int("randomPieceNumber") > 0) {
            needRandomTable(r, "pieceType");
            // The claim hands out nothing when the fixed items already fill the gift's three slots.
            if (fixed >= ConstValue::DAILY_REWARD_MAX)
                r.Fail("randomPieceNumber", "a gift holds at most " + Str(ConstValue::DAILY_REWARD_MAX) +
                                                " kinds of reward; gems, fuel and gold already fill it");
        }
    });

    EachRow(tables, "TankPieceRandomReward", [&](RowReader& r) {
        // at() finds the record, because the load built dic_PieceRandomReward from these same rows
        // under the same index.
        const RandomPieceRewardData& table = t.dic_PieceRandomReward.at(r.Int("index"));
        if (table.rate.empty()) r.Fail("index", "the table names no tank (columns tank1, tank2, ...)");
        // Column names count from 1 and tank indexes from 0, so column tank3 stands for tank 2.
        // Each column needs an existing tank, even at rate 0, because SetPieceRandom groups it all
        // the same.
        for (std::size_t k = 0; k < table.rate.size(); ++k)
            if (!isTank(static_cast<int>(k)))
                r.Fail("tank" + Str(static_cast<int>(k) + 1), "there is no tank with index " + Str(static_cast<int>(k)));
    });

    {
        // Slots are numbered 1 to 3 and index the array directly; element 0 stays unused.
        int daily[4] = {0, 0, 0, 0}, piece = 0, money = 0;
        EachRow(tables, "Store", [&](RowReader& r) {
            // A daily slot holding row index 0 would read as never filled.
            atLeast(r, "index", 1);
            int tab = r.Int("tap");
            if (tab < 1 || tab > 3) r.Fail("tap", "expected 1 (daily), 2 (piece) or 3 (money), found " + Str(tab));
            int sale = r.Int("saleType");
            if (sale < 0 || sale > 3) r.Fail("saleType", "expected a sale type 0 to 3, found " + Str(sale));
            if (r.Int("valueMax") < r.Int("valueMin")) r.Fail("valueMax", "is below valueMin");
            atLeast(r, "unitPrice", 0);
            // The cast comes after the check that sale lies in 0 to 3.
            auto saleType = static_cast<ConstValue::SHOP_SALE_TYPE>(sale);
            // A row on the piece tab needs a random-piece table whatever its sale type; elsewhere
            // only the two piece sale types do.
            if (saleType == ConstValue::SHOP_SALE_TYPE::PIECE || saleType == ConstValue::SHOP_SALE_TYPE::RANDOM_PIECE || tab == 2)
                needRandomTable(r, "pieceType");
            if (tab == 1) {
                int slot = r.Int("position");
                if (slot < 1 || slot > 3) r.Fail("position", "a daily row is for slot 1, 2 or 3, found " + Str(slot));
                // Several rows may serve the same slot; the check after the loop only asks for at
                // least one each.
                ++daily[slot];
                // hi is one past the maximum, and whole division turns both ends into step
                // numbers. Gold from 12000 to 15000 gives 1 and 15001 / 10000 = 1, so no step lies
                // between them and the row fails; 10000 to 20000 gives 1 and 2 and passes.
                int lo = r.Int("valueMin"), hi = r.Int("valueMax") + 1;
                if (saleType == ConstValue::SHOP_SALE_TYPE::GOLD && lo / 10000 >= hi / 10000)
                    r.Fail("valueMax", "gold is sold in steps of 10000; this range holds none");
                if (saleType == ConstValue::SHOP_SALE_TYPE::GEM && lo / 10 >= hi / 10)
                    r.Fail("valueMax", "gems are sold in steps of 10; this range holds none");
            } else if (tab == 2) {
                ++piece;
            } else {
                ++money;
            }
        });
        const std::string file = CSVReader::FileName("Store");
        for (int slot = 1; slot <= 3; ++slot)
            if (daily[slot] == 0) throw DataError(file, 0, "", "the daily tab has no row for slot " + Str(slot));
        if (piece < 5) throw DataError(file, 0, "", "the piece tab needs 5 rows (two boxes and three event boxes), found " + Str(piece));
        if (money < 6) throw DataError(file, 0, "", "the money tab needs 6 rows (free gold, two gold packs, free gems, two gem packs), found " + Str(money));
    }

    EachRow(tables, "RewardPerWave", [&](RowReader& r) {
        // Chapters are numbered from 1 here and from 0 in WorldMapData, so chapter 1 needs the map
        // with index 0.
        if (!t.dic_WorldMapData.Contains(r.Int("chapter") - 1))
            r.Fail("chapter", "there is no chapter " + Str(r.Int("chapter")) + " in WorldMapData");
        needRandomTable(r, "pieceType");
        // Equal ends are allowed and give a fixed amount. Once the maximum is known not to be
        // below the minimum, testing the minimum against 0 covers both.
        if (r.Int("pieceMax") < r.Int("pieceMin")) r.Fail("pieceMax", "is below pieceMin");
        if (r.Int("gemMax") < r.Int("gemMin")) r.Fail("gemMax", "is below gemMin");
        atLeast(r, "pieceMin", 0);
        atLeast(r, "gemMin", 0);
        atLeast(r, "pieceProb", 1);
        atLeast(r, "gemConstant", 1);
    });

    EachRow(tables, "ChapterReward", [&](RowReader& r) {
        int chapter = r.Int("Chapter") - 1;
        const WorldMapData* map = t.dic_WorldMapData.Find(chapter);
        // The lines below use map without another test, so they rely on Fail not returning.
        if (!map) r.Fail("Chapter", "there is no chapter " + Str(chapter + 1) + " in WorldMapData");
        int wave = r.Int("Wave");
        if (wave < 1 || wave > map->endmap)
            r.Fail("Wave", "chapter " + Str(chapter + 1) + " has waves 1 to " + Str(map->endmap) + ", found " + Str(wave));
        int tank = r.Int("Character");
        // 0 is let through without a lookup; another number must be the index of a tank.
        if (tank != 0 && !isTank(tank)) r.Fail("Character", "there is no tank with index " + Str(tank));
        atLeast(r, "Gold", 0);
        atLeast(r, "Gem", 0);
        atLeast(r, "RandomPiece_count", 0);
        if (r.Int("RandomPiece_count") > 0) needRandomTable(r, "RandomPiece_index");
    });
}

// Reads and checks one chapter's wave script. Without a map the number of waves is not compared
// with endmap; without parsed the script is checked and then dropped.
DataValidator::ScriptSummary CheckScript(const DataTable& t, int chapterNum, const WorldMapData* map,
                                         DataTable::WaveScript* parsed) {
    const std::string name = DataTable::ChapterTableName(chapterNum);
    const std::string file = CSVReader::FileName(name);
    std::vector<CsvRow> rows = t.ReadRows(name);
    if (rows.empty()) throw DataError(file, 0, "", "the wave script has no rows");

    DataValidator::ScriptSummary summary{name, static_cast<int>(rows.size()), 0, 0};
    // Starting at 0 makes the first row's wave have to be 1.
    int lastWave = 0;
    for (const CsvRow& row : rows) {
        RowReader r(row, file);
        int wave = r.Int("wave");
        int second = r.Int("second");
        if (wave != lastWave) {
            // The battle numbers its waves by the script's order and counts them 1, 2, 3 ...
            if (wave != lastWave + 1 && wave <= lastWave)
                r.Fail("wave", "wave " + Str(wave) + " comes back after wave " + Str(lastWave) + "; keep each wave's rows together");
            if (wave != lastWave + 1) r.Fail("wave", "expected wave " + Str(lastWave + 1) + ", found " + Str(wave));
            lastWave = wave;
        }
        // The wave clock restarts at 0 after each rest and never acts on second 0 of a later wave,
        // nor of the first wave after a retry.
        if (second < 1)
            r.Fail("second", "second " + Str(second) + " of wave " + Str(wave) + " is never reached; seconds start at 1");
        for (int monster : r.IntList("Enemy")) {
            if (!t.dic_MonsterData.Contains(monster))
                r.Fail("Enemy", "there is no monster with index " + Str(monster) + " in MonsterBaseData");
            // Counts list entries, so a monster listed twice in a row counts twice.
            ++summary.monsters;
        }
        for (int level : r.IntList("Level"))
            if (level < 0) r.Fail("Level", "a level cannot be negative, found " + Str(level));
    }
    // Goes through the same rows once more for what the loop leaves out: a second used twice in
    // one wave, and monster and level lists of different length.
    DataTable::WaveScript script = DataTable::ParseWaveScript(rows, file);
    summary.waves = static_cast<int>(script.size());
    if (map && summary.waves != map->endmap) {
        // A wrong wave count belongs to no particular row, so the error points at the last one,
        // where the script ends. The script is known to have rows here.
        const CsvRow& last = rows.back();
        RowReader r(last, file);
        r.Fail("wave", "the script ends at wave " + Str(summary.waves) + ", but WorldMapData gives chapter index " +
                           Str(map->index) + " the last wave (endmap) " + Str(map->endmap));
    }
    // Handed over only after the last check, so a caller's script stays untouched when an error is
    // thrown.
    if (parsed) *parsed = std::move(script);
    return summary;
}

}  // namespace

void DataValidator::CheckReferences(const DataTable& table, const TableRows& rows) { CheckTables(table, rows); }

std::vector<DataValidator::ScriptSummary> DataValidator::CheckChapterScripts(const DataTable& table) {
    std::vector<ScriptSummary> out;
    // World map indexes start at 0 and chapter numbers at 1, so index 0 leads to
    // "Chapter/Chapter01".
    for (const auto& [index, map] : table.dic_WorldMapData) out.push_back(CheckScript(table, index + 1, &map, nullptr));
    // The event map is checked without a world map record, so its script may have any number of
    // waves.
    out.push_back(CheckScript(table, ConstValue::EVENTMAP_INDEX, nullptr, nullptr));
    return out;
}

DataValidator::ScriptSummary DataValidator::CheckChapterScript(const DataTable& table, int chapterNum,
                                                               DataTable::WaveScript* parsed) {
    // Its length against the world map's last wave is a matter of the whole data set, for
    // check-data; a battle needs a script it can play.
    return CheckScript(table, ConstValue::IsEventMap(chapterNum) ? ConstValue::EVENTMAP_INDEX : chapterNum, nullptr,
                       parsed);
}

// Collects the distinct argument numbers of a format text in rising order: "{1} of {0:N0}, {1}"
// gives 0 and 1. CheckTexts needs that order to take the last one as the highest.
std::vector<int> DataValidator::Placeholders(const std::string& text) {
    std::set<int> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        // A doubled brace stands for a literal one; both are skipped together so that the second
        // does not open a placeholder. "{{0}}" therefore gives none.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        int n = 0;
        bool digits = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') n = n * 10 + (text[j++] - '0'), digits = true;
        if (!digits) continue;
        // Skips an alignment or format part, as in "{0,5}" or "{0:N0}". Without a closing brace
        // find returns npos, which fails the next test, and the number is not recorded.
        if (j < text.size() && (text[j] == ':' || text[j] == ',')) j = text.find('}', j);
        if (j < text.size() && text[j] == '}') found.insert(n);
    }
    return {found.begin(), found.end()};
}

// Tells how many values the game passes when it formats the text of a key. An answer of 0 means
// the text may hold no placeholder, and unknown keys get it too.
int DataValidator::FormatArguments(const DataTable& table, const std::string& key) {
    static const OrderedMap<std::string, int> formats = [] {
        OrderedMap<std::string, int> m;
        m.Set("eventduration", 8);       // start month, day, hour, minute, end month, day, hour, minute
        m.Set("pieceeventduration", 4);  // start month, day, end month, day
        m.Set("GemLimit", 1);            // offers per day
        m.Set("rewardDesc", 2);          // (chapter, wave) in Korean, (wave, chapter) otherwise
        m.Set("rateinfo", 1);            // the group's rate
        m.Set("eventpiecelimit", 3);     // limit, purchases left, limit
        return m;
    }();
    if (const int* n = formats.Find(key)) return *n;

    const std::string skill = "TankbaseData_skill_";
    // Finding the prefix at position 0 means the key starts with it; the rest must then parse as a
    // number.
    if (key.rfind(skill, 0) == 0) {
        std::int32_t n = 0;
        if (!CSVReader::ParseInt32(key.substr(skill.size()), n)) return 0;
        // Skill 1 is the exception with four values; skills 2 to 13 take one, and numbers outside
        // that range none.
        if (n == 1) return 4;  // v, 2v, 3v, 4v
        return n >= 2 && n <= 13 ? 1 : 0;
    }
    const std::string levelUp = "LevelUp_Skill_";
    if (key.rfind(levelUp, 0) == 0) {
        std::int32_t index = 0;
        if (!CSVReader::ParseInt32(key.substr(levelUp.size()), index)) return 0;
        const TankBaseData* tank = table.GetTankData(index);
        // A level-up text takes the same values as the tank's skill text. If tank 5 names
        // "TankbaseData_skill_1", then "LevelUp_Skill_5" gets 4; an unknown tank gives 0.
        return tank ? FormatArguments(table, tank->skill_txt) : 0;
    }
    return 0;
}

// Needs a loaded table. Required keys are looked up first, then the contents of the text rows are
// checked, and last the talk lines and chapter names.
void DataValidator::CheckTexts(const DataTable& table) {
    const std::string file = CSVReader::FileName("Localization");
    auto need = [&](const std::string& key, const std::string& why) {
        if (!table.dic_Localize.Contains(key))
            throw DataError(file, 0, "", "no text for the key \"" + key + "\" (" + why + ")");
    };
    for (int i = 0; i < E_LocalizeKeyCount; ++i) need(std::string(ToString(static_cast<E_LocalizeKey>(i))), "a text the code names");
    for (const char* key : {"Join_condition", "JoinLogin_Error", "Join_makeError", "Login_wrong", "playAsGuest", "signin_id", "signin_password", "rateinfo", "eventpiecelimit"})
        need(key, "a text the code names");
    // The same range of skill numbers for which FormatArguments gives a count; a new skill has to
    // be added in both places.
    for (int n = 1; n <= 13; ++n) need("TankbaseData_skill_" + Str(n), "a skill text");
    for (int page = 1; page <= 15; ++page) {
        need("guideTitle" + Str(page), "a game guide page");
        need("guideDesc" + Str(page), "a game guide page");
    }
    for (const auto& [index, tank] : table.dic_TankBaseData) {
        const std::string why = "tank " + Str(index);
        // The tank's index completes each key, so tank 5 needs "novelname5" and "Shop_name_5",
        // among others.
        for (const char* format : {"novelname", "Skill_name_", "Character_nickname_", "Character_story_", "Shop_name_", "LevelUp_Skill_"})
            need(format + Str(index), why);
        // These keys are not built from the index but come from the tank's own columns, so two
        // tanks may share a text.
        for (const std::string* key : {&tank.name_txt, &tank.target_txt, &tank.skill_txt, &tank.story_txt})
            need(*key, why + " names it in TankBaseData");
    }

    for (const CsvRow& row : table.ReadRows("Localization")) {
        RowReader r(row, file);
        const std::string& key = r.Text("key");
        const std::string& eng = r.Text("english");
        const std::string& kor = r.Text("korean");
        if (eng.empty()) r.Fail("english", "the text of \"" + key + "\" is empty");
        if (kor.empty()) r.Fail("korean", "the text of \"" + key + "\" is empty");
        std::vector<int> pe = Placeholders(eng), pk = Placeholders(kor);
        // The lists are sorted and free of repeats, so the two languages may order or repeat the
        // placeholders differently but must use the same numbers.
        if (pe != pk) r.Fail("korean", "\"" + key + "\" uses other placeholders than its English text");
        int args = FormatArguments(table, key);
        // Numbers start at 0, so with 3 values {2} passes and {3} fails. The Korean text is
        // covered as well, as its numbers were just found equal.
        if (!pe.empty() && pe.back() >= args)
            r.Fail("english", "\"" + key + "\" uses {" + Str(pe.back()) + "} but the game passes " + Str(args) + " value(s)");
    }

    const std::string talkFile = CSVReader::FileName("CharTalk");
    for (const CsvRow& row : table.ReadRows("CharTalk")) {
        RowReader r(row, talkFile);
        if (r.Text("korean").empty()) r.Fail("korean", "the talk line is empty");
        if (r.Text("english").empty()) r.Fail("english", "the talk line is empty");
    }
    // Starts from the tanks, because a tank without talk lines has no row at which the loop above
    // could notice it.
    for (const auto& [index, tank] : table.dic_TankBaseData) {
        const std::vector<CharTalkData>* lines = table.dic_CharTalk.Find(index);
        if (!lines || lines->size() < 2)
            throw DataError(talkFile, 0, "", "tank " + Str(index) + " needs at least two talk lines");
    }

    const std::string mapFile = CSVReader::FileName("WorldMapData");
    for (const CsvRow& row : table.ReadRows("WorldMapData")) {
        RowReader r(row, mapFile);
        if (r.Text("chaptername").empty()) r.Fail("chaptername", "the chapter has no Korean name");
        if (r.Text("Eng_chaptername").empty()) r.Fail("Eng_chaptername", "the chapter has no English name");
    }
}
