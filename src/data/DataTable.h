#pragma once
// Every balance table of the game as typed records, loaded once at start-up, with the lookups and
// derived operations the other subsystems use (a chapter's wave script, a tank's stats at a level,
// the weighted random pick of a tank kind, texts in the current language).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/BulletDebuffData.h"
#include "data/CSVReader.h"
#include "data/ChapterMonsterAppearData.h"
#include "data/ChapterRewardData.h"
#include "data/CharTalkData.h"
#include "data/DailyLoginGiftData.h"
#include "data/E_LanguageKey.h"
#include "data/E_LocalizeKey.h"
#include "data/LevelData.h"
#include "data/LocalizeData.h"
#include "data/MonsterData.h"
#include "data/OrderedMap.h"
#include "data/PieceData.h"
#include "data/RandomPieceRewardData.h"
#include "data/RewardPerWaveData.h"
#include "data/StoreData.h"
#include "data/TankBaseData.h"
#include "data/WorldMapData.h"

namespace engine {
class Random;
}

class DataTable {
public:
    // wave -> (second -> the monsters sent at that second)
    using WaveScript = OrderedMap<int, OrderedMap<int, ChapterMonsterAppearData>>;
    // The tables LoadData reads, in its order.
    static const std::vector<std::string>& TableNames();

    OrderedMap<int, TankBaseData> dic_TankBaseData;
    OrderedMap<int, BulletDebuffData> dic_BulletData;
    OrderedMap<int, std::vector<CharTalkData>> dic_CharTalk;
    OrderedMap<std::string, LocalizeData> dic_Localize;
    OrderedMap<int, WorldMapData> dic_WorldMapData;
    OrderedMap<int, LevelData> dic_LevelData;
    OrderedMap<int, MonsterData> dic_MonsterData;
    OrderedMap<int, PieceData> dic_PieceLevelData;
    OrderedMap<int, DailyLoginGiftData> dic_DailyGiftData;
    OrderedMap<int, RandomPieceRewardData> dic_PieceRandomReward;
    OrderedMap<int, StoreData> dic_StoreData;
    OrderedMap<int, RewardPerWaveData> dic_RewardPerWaveData;
    OrderedMap<int, ChapterRewardData> dic_ChapterRewardData;
    // The wave script of the chapter last asked for (GetChapterData).
    WaveScript dic_ChapterMonsterAppearData;
    // Scratch state of the random piece choice (SetPieceRandom).
    std::vector<int> list_PieceRandomRewardRateKey;
    OrderedMap<int, std::vector<int>> dic_PieceRandomRewardRate;

    // Tables come from `loader`; without one, from the running engine's resources.
    explicit DataTable(CSVReader::TextLoader loader = {});

    // Loads tables 1 to 13 and checks their cross-references. On a DataError nothing of this
    // table changes, so a failed load never leaves a half-filled table behind.
    void LoadData();
    // Data rows per table of the last load, in load order.
    const OrderedMap<std::string, int>& RowCounts() const { return rowCounts_; }

    // Rebuilds dic_ChapterMonsterAppearData from chapter `chapterNum` (1-based; the event map for
    // any number not below EVENTMAP_INDEX) and returns that same dictionary. A chapter's script is
    // read and checked against the tables on first use only (throws DataError), then kept.
    WaveScript& GetChapterData(int chapterNum);
    // "Chapter/Chapter01" ... or "Chapter/Event01".
    static std::string ChapterTableName(int chapterNum);
    // Reads a wave script without touching dic_ChapterMonsterAppearData.
    WaveScript ReadChapterScript(int chapterNum) const;
    static WaveScript ParseWaveScript(const std::vector<CsvRow>& rows, const std::string& file);

    const std::string& GetWorldMapNameText(int index) const;
    std::optional<TankBaseData> GetTankBaseDataOfLevel(int index, int level) const;
    const TankBaseData* GetTankData(int eIndex) const;
    const MonsterData* GetEnemies(int index) const;
    // Tank kinds that attack (their tanktype is not NONE), by tank index.
    OrderedMap<int, const TankBaseData*> GetTanks() const;
    // The gift row of a day; the daily reward logic changes the row itself (its Character).
    DailyLoginGiftData* GetDailyGift(int day);

    void SetPieceRandom(int index);
    // A tank index drawn from random-piece table `index`; -1 for a table that does not exist.
    int GetPieceRandomType(int index);
    int GetPieceRandomType(int index, engine::Random& random);
    // The rate group a draw a in [0, 100) falls into, after SetPieceRandom.
    int PickRateGroup(int a) const;

    // Texts in the current language (Korean for eKor, English otherwise); "" for an unknown key.
    const std::string& GetText(E_LocalizeKey key) const;
    const std::string& GetText(std::string_view key) const;
    // The name a battle's map goes by: the chapter's world-map name, or the event map's own.
    const std::string& GetMapNameText(int chapterIndex) const;
    // One of the tank's talk lines at random; "" when it has none.
    const std::string& GetTalkText(int key) const;
    const std::string& GetTalkText(int key, engine::Random& random) const;

    // Where the current language comes from; by default the settings store of the running engine.
    void SetLanguageSource(std::function<E_LanguageKey()> source) { languageSource_ = std::move(source); }
    E_LanguageKey CurrentLanguage() const;

    // The raw rows of table "CSV/{name}" through this table's loader.
    std::vector<CsvRow> ReadRows(std::string_view name) const;

private:
    void LoadAllInto(DataTable& fresh) const;

    CSVReader::TextLoader loader_;
    std::function<E_LanguageKey()> languageSource_;
    OrderedMap<std::string, int> rowCounts_;
    std::map<int, WaveScript> parsedScripts_;  // by chapter number, the event map under EVENTMAP_INDEX
};
