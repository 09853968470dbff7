/*
 * Reads the balance tables through one loader into keyed records and answers lookups on them.
 * LoadData fills a separate table, has DataValidator check it, and then moves it over this one, so
 * lookups find nothing before the first load. Wave scripts stay out of that step: GetChapterData
 * reads and checks a script on first request and keeps it. The random piece pick works through
 * member scratch state that SetPieceRandom rebuilds for each draw, so two draws must not run at
 * once on one table. Text lookups ask for the language at each call, so a language switch shows at
 * the next lookup.
 */
#include "data/DataTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/DataError.h"
#include "data/DataValidator.h"
#include "data/LanguageSetting.h"
#include "data/RowReader.h"
#include "engine/Random.h"
#include "core/ConstValue.h"

namespace {

// The text lookups return references, so their "not found" answer must be an object that outlives
// the call.
const std::string kEmpty;

// Adds a record under its key; a key seen before is a DataError pointing at both lines.
template <typename K, typename V>
void AddUnique(OrderedMap<K, V>& dic, OrderedMap<K, int>& firstLine, const K& key, V value, const RowReader& r,
               std::string_view column) {
    if (const int* first = firstLine.Find(key)) {
        std::string shown;
        if constexpr (std::is_same_v<K, std::string>) shown = "\"" + key + "\"";
        else shown = std::to_string(key);
        r.Fail(column, "duplicate key " + shown + " (first on line " + std::to_string(*first) + ")");
    }
    firstLine.TryAdd(key, r.Line());
    dic.TryAdd(key, std::move(value));
}

// Loads a table whose key column must be unique. The whole row is converted before its key is
// compared, so a malformed cell is reported ahead of a duplicate key.
template <typename V, typename Make>
void LoadKeyed(OrderedMap<int, V>& dic, const std::vector<CsvRow>& rows, const std::string& file,
               std::string_view keyColumn, Make make) {
    OrderedMap<int, int> firstLine;
    for (const CsvRow& row : rows) {
        RowReader r(row, file);
        V value = make(r);
        AddUnique(dic, firstLine, r.Int(keyColumn), std::move(value), r, keyColumn);
    }
}

}  // namespace

const std::vector<std::string>& DataTable::TableNames() {
    // LoadAllInto does not read this list, so a table added there has to be added here too, at the
    // same place.
    static const std::vector<std::string> names{
        "TankBaseData", "BulletData",    "CharTalk",              "Localization", "WorldMapData",
        "ExpUserLevel", "MonsterBaseData", "TankPiece",           "DailyLoginGift", "TankPieceRandomReward",
        "Store",        "RewardPerWave", "ChapterReward"};
    return names;
}

DataTable::DataTable(CSVReader::TextLoader loader) : loader_(std::move(loader)) {
    if (!loader_) loader_ = CSVReader::EngineLoader();
}

std::vector<CsvRow> DataTable::ReadRows(std::string_view name) const { return CSVReader::Read(name, loader_); }

void DataTable::LoadData() {
    // Loading into a second object is what keeps a failed load harmless: an exception leaves
    // before anything here is touched. The loader is copied, because this table still needs it if
    // the load fails.
    DataTable fresh(loader_);
    LoadAllInto(fresh);
    // Moved only after the load has succeeded, since the assignment below replaces every member.
    // That assignment also drops the kept wave scripts, and pointers into the old records must not
    // be used afterwards.
    fresh.languageSource_ = std::move(languageSource_);
    *this = std::move(fresh);
}

void DataTable::LoadAllInto(DataTable& t) const {
    OrderedMap<std::string, std::vector<CsvRow>> tables;
    // Keeps the raw rows in tables besides returning them, because CheckReferences goes through
    // them again once the typed records exist.
    auto read = [&](const std::string& name) -> const std::vector<CsvRow>& {
        std::vector<CsvRow> rows = ReadRows(name);
        t.rowCounts_.Set(name, static_cast<int>(rows.size()));
        return tables.Set(name, std::move(rows));
    };
    auto file = [](const std::string& name) { return CSVReader::FileName(name); };

    LoadKeyed(t.dic_TankBaseData, read("TankBaseData"), file("TankBaseData"), "index",
              [](const RowReader& r) { return TankBaseData::FromRow(r); });
    LoadKeyed(t.dic_BulletData, read("BulletData"), file("BulletData"), "BulletType",
              [](const RowReader& r) { return BulletDebuffData::FromRow(r); });

    // A repeated key is normal here: the rows of one tank collect in a list, from which
    // GetTalkText draws.
    for (const CsvRow& row : read("CharTalk")) {
        CharTalkData line = CharTalkData::FromRow(RowReader(row, file("CharTalk")));
        t.dic_CharTalk[line.key].push_back(std::move(line));
    }

    {
        OrderedMap<std::string, int> firstLine;
        const std::string f = file("Localization");
        for (const CsvRow& row : read("Localization")) {
            RowReader r(row, f);
            LocalizeData text = LocalizeData::FromRow(r);
            // The key is copied first because text is moved in the same call, which would
            // otherwise empty the string the key refers to.
            std::string key = text.key;
            AddUnique(t.dic_Localize, firstLine, key, std::move(text), r, "key");
        }
    }

    LoadKeyed(t.dic_WorldMapData, read("WorldMapData"), file("WorldMapData"), "index",
              [](const RowReader& r) { return WorldMapData::FromRow(r); });
    LoadKeyed(t.dic_LevelData, read("ExpUserLevel"), file("ExpUserLevel"), "userLevel",
              [](const RowReader& r) { return LevelData::FromRow(r); });
    LoadKeyed(t.dic_MonsterData, read("MonsterBaseData"), file("MonsterBaseData"), "index",
              [](const RowReader& r) { return MonsterData::FromRow(r); });

    {
        const std::vector<CsvRow>& rows = read("TankPiece");
        for (std::size_t p = 0; p < rows.size(); ++p) {
            // The level comes from the row's position: the first row is level 2, the second level
            // 3. Reordering rows therefore changes what each level costs.
            int level = static_cast<int>(p) + 2;
            t.dic_PieceLevelData.Set(level, PieceData::FromRow(RowReader(rows[p], file("TankPiece")), level));
        }
    }

    LoadKeyed(t.dic_DailyGiftData, read("DailyLoginGift"), file("DailyLoginGift"), "index",
              [](const RowReader& r) { return DailyLoginGiftData::FromRow(r); });
    LoadKeyed(t.dic_PieceRandomReward, read("TankPieceRandomReward"), file("TankPieceRandomReward"), "index",
              [](const RowReader& r) { return RandomPieceRewardData::FromRow(r); });
    LoadKeyed(t.dic_StoreData, read("Store"), file("Store"), "index",
              [](const RowReader& r) { return StoreData::FromRow(r); });
    LoadKeyed(t.dic_RewardPerWaveData, read("RewardPerWave"), file("RewardPerWave"), "chapter",
              [](const RowReader& r) { return RewardPerWaveData::FromRow(r); });

    {
        const std::vector<CsvRow>& rows = read("ChapterReward");
        // Keyed by 0-based row position, not by chapter, so one chapter can have several reward
        // rows.
        for (std::size_t p = 0; p < rows.size(); ++p)
            t.dic_ChapterRewardData.Set(static_cast<int>(p),
                                        ChapterRewardData::FromRow(RowReader(rows[p], file("ChapterReward"))));
    }

    // Has to come last, since rows refer to other tables, for example RewardPerWave to
    // WorldMapData. A fault thrown here still keeps LoadData from replacing the old table.
    DataValidator::CheckReferences(t, tables);
}

std::string DataTable::ChapterTableName(int chapterNum) {
    if (ConstValue::IsEventMap(chapterNum)) return "Chapter/Event01";
    char name[32];
    // Pads to two digits: 7 gives "Chapter/Chapter07" and 12 gives "Chapter/Chapter12". Even the
    // longest int needs only 27 of the 32 bytes.
    std::snprintf(name, sizeof name, "Chapter/Chapter%02d", chapterNum);
    return name;
}

DataTable::WaveScript DataTable::ParseWaveScript(const std::vector<CsvRow>& rows, const std::string& file) {
    WaveScript script;
    for (const CsvRow& row : rows) {
        RowReader r(row, file);
        int wave = r.Int("wave");
        int second = r.Int("second");
        // Creates the wave at its first row; later rows of the same wave add their seconds to it.
        auto& seconds = script[wave];
        if (seconds.Contains(second))
            r.Fail("second", "wave " + std::to_string(wave) + " already sends monsters at second " + std::to_string(second));
        ChapterMonsterAppearData entry(r.IntList("Enemy"), r.IntList("Level"));
        // The two lists are paired by position, so three monsters with two levels is an error, not
        // a case for a default level.
        if (entry.enemyAppearList.size() != entry.enemyLevelList.size())
            r.Fail("Level", "gives " + std::to_string(entry.enemyLevelList.size()) + " levels for " +
                                std::to_string(entry.enemyAppearList.size()) + " monsters");
        seconds.Set(second, std::move(entry));
    }
    return script;
}

// Bypasses the kept scripts and the validator; only the checks inside ParseWaveScript apply, and
// an empty table gives an empty script.
DataTable::WaveScript DataTable::ReadChapterScript(int chapterNum) const {
    std::string name = ChapterTableName(chapterNum);
    return ParseWaveScript(ReadRows(name), CSVReader::FileName(name));
}

DataTable::WaveScript& DataTable::GetChapterData(int chapterNum) {
    // Every event map number shares one key, so the event script is read and kept once.
    const int key = ConstValue::IsEventMap(chapterNum) ? ConstValue::EVENTMAP_INDEX : chapterNum;
    auto it = parsedScripts_.find(key);
    if (it == parsedScripts_.end()) {
        WaveScript script;
        // If this throws, nothing is stored, and the next request reads and checks the script
        // again.
        DataValidator::CheckChapterScript(*this, chapterNum, &script);
        it = parsedScripts_.emplace(key, std::move(script)).first;
    }
    // A copy, so changes a caller makes through the returned reference do not reach the kept
    // script. Each call overwrites the contents seen through references returned earlier.
    dic_ChapterMonsterAppearData = it->second;
    return dic_ChapterMonsterAppearData;
}

const std::string& DataTable::GetMapNameText(int chapterIndex) const {
    return ConstValue::IsEventMap(chapterIndex) ? GetText("eventmap_title") : GetWorldMapNameText(chapterIndex);
}

const std::string& DataTable::GetWorldMapNameText(int index) const {
    const WorldMapData* map = dic_WorldMapData.Find(index);
    if (!map) return kEmpty;
    return CurrentLanguage() == E_LanguageKey::eKor ? map->chapterName : map->chapterName_eng;
}

std::optional<TankBaseData> DataTable::GetTankBaseDataOfLevel(int index, int level) const {
    const TankBaseData* base = dic_TankBaseData.Find(index);
    if (!base) return std::nullopt;
    TankBaseData d(*base);
    // Level 1 gives the table's own values. The speed gain is cut to whole numbers: increaseSpeed
    // 0.5 at level 4 is 0.5 * 3 = 1.5, which adds 1. The work is done on a copy, so the table
    // keeps its base values.
    d.baseAttack = d.baseAttack + d.Attack_LevelUp * (level - 1);
    d.baseSpeed = d.baseSpeed + static_cast<int>(std::trunc(d.increaseSpeed * static_cast<float>(level - 1)));
    return d;
}

const TankBaseData* DataTable::GetTankData(int eIndex) const { return dic_TankBaseData.Find(eIndex); }

const MonsterData* DataTable::GetEnemies(int index) const { return dic_MonsterData.Find(index); }

OrderedMap<int, const TankBaseData*> DataTable::GetTanks() const {
    OrderedMap<int, const TankBaseData*> tanks;
    // The result points at the records inside dic_TankBaseData, so it must not be kept across a
    // LoadData.
    for (const auto& [index, tank] : dic_TankBaseData)
        if (tank.tanktype == TANKTYPE::ENEMY_TERRIER || tank.tanktype == TANKTYPE::ENEMY_FLY) tanks.Set(index, &tank);
    return tanks;
}

DailyLoginGiftData* DataTable::GetDailyGift(int day) { return dic_DailyGiftData.Find(day); }

// Groups the tanks of one table by rate; a tank's index is its position in the rate list. Rates
// 50, 20, 50, 30 give the sorted keys 20, 30, 50, with tanks 0 and 2 sharing group 50. An unknown
// table leaves both containers empty.
void DataTable::SetPieceRandom(int index) {
    list_PieceRandomRewardRateKey.clear();
    dic_PieceRandomRewardRate.clear();
    const RandomPieceRewardData* table = dic_PieceRandomReward.Find(index);
    if (!table) return;
    for (std::size_t k = 0; k < table->rate.size(); ++k) {
        int r = table->rate[k];
        // Tested before the next line, whose [] creates the group; the other way round no key
        // would ever be listed.
        if (!dic_PieceRandomRewardRate.Contains(r)) list_PieceRandomRewardRateKey.push_back(r);
        dic_PieceRandomRewardRate[r].push_back(static_cast<int>(k));
    }
    std::sort(list_PieceRandomRewardRateKey.begin(), list_PieceRandomRewardRateKey.end());
}

int DataTable::PickRateGroup(int a) const {
    // Each distinct rate is one group; a group's chance comes from the running sum, not from how
    // many kinds share it.
    int sum = 0;
    // With the keys 20, 30, 50 the sums run 20, 50, 100, so a draw of 35 passes the first and
    // returns 30.
    for (int rate : list_PieceRandomRewardRateKey) {
        sum += rate;
        if (a <= sum) return rate;
    }
    // A group of rate 0 takes the draws left over: with rates 0, 20 and 30 a draw of 75 exceeds
    // the final sum of 50 and returns 0.
    if (dic_PieceRandomRewardRate.Contains(0)) return 0;
    // Rates summing to less than 100 would leave the top draws without a group; the largest group
    // takes them rather than failing the purchase.
    return list_PieceRandomRewardRateKey.empty() ? 0 : list_PieceRandomRewardRateKey.back();
}

int DataTable::GetPieceRandomType(int index) { return GetPieceRandomType(index, engine::Random::Shared()); }

// Draws twice: first a rate group, then one tank within it. In the example at SetPieceRandom, a
// draw of 60 picks group 50, and the second draw decides between tanks 0 and 2.
int DataTable::GetPieceRandomType(int index, engine::Random& random) {
    SetPieceRandom(index);
    if (list_PieceRandomRewardRateKey.empty()) return -1;
    int a = random.Range(0, 100);
    // at() finds its key, because with a non-empty list PickRateGroup returns a listed rate, or 0
    // only when that group exists.
    const std::vector<int>& kinds = dic_PieceRandomRewardRate.at(PickRateGroup(a));
    return kinds[static_cast<std::size_t>(random.Range(0, static_cast<int>(kinds.size())))];
}

E_LanguageKey DataTable::CurrentLanguage() const {
    return languageSource_ ? languageSource_() : LanguageSetting::GetLanguageKey();
}

const std::string& DataTable::GetText(E_LocalizeKey key) const { return GetText(ToString(key)); }

const std::string& DataTable::GetText(std::string_view key) const {
    const LocalizeData* text = dic_Localize.Find(std::string(key));
    if (!text) return kEmpty;
    return CurrentLanguage() == E_LanguageKey::eKor ? text->kor : text->eng;
}

const std::string& DataTable::GetTalkText(int key) const { return GetTalkText(key, engine::Random::Shared()); }

const std::string& DataTable::GetTalkText(int key, engine::Random& random) const {
    const std::vector<CharTalkData>* lines = dic_CharTalk.Find(key);
    if (!lines || lines->empty()) return kEmpty;
    const CharTalkData& line = (*lines)[static_cast<std::size_t>(random.Range(0, static_cast<int>(lines->size())))];
    return CurrentLanguage() == E_LanguageKey::eKor ? line.kor : line.eng;
}
