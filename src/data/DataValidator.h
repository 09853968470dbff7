#pragma once
// Cross-checks of the loaded tables: every reference to a tank, monster, chapter or random-piece
// table must exist, and the shop, gift and chapter rows must hold what the game reads from them.
// The first fault is thrown as a DataError naming file, line and column.
#include <string>
#include <vector>

#include "data/ChapterMonsterAppearData.h"
#include "data/CsvRow.h"
#include "data/OrderedMap.h"

class DataTable;

class DataValidator {
public:
    // The raw rows of each table of one load, by table name.
    using TableRows = OrderedMap<std::string, std::vector<CsvRow>>;

    struct ScriptSummary {
        std::string table;  // "Chapter/Chapter01"
        int rows = 0;
        int waves = 0;
        int monsters = 0;
    };

    // Run by DataTable::LoadData over the tables it has just read.
    static void CheckReferences(const DataTable& table, const TableRows& rows);
    // Reads every chapter's wave script and the event map's and checks their monsters, levels and
    // wave numbering against the tables (check-data and the tests; the game checks a script on
    // its first use).
    static std::vector<ScriptSummary> CheckChapterScripts(const DataTable& table);
    // The same for one chapter (1-based; the event map from EVENTMAP_INDEX), except its length
    // against WorldMapData; with `parsed`, the checked script is handed back so it need not be
    // read twice.
    static ScriptSummary CheckChapterScript(const DataTable& table, int chapterNum,
                                            OrderedMap<int, OrderedMap<int, ChapterMonsterAppearData>>* parsed = nullptr);
    // Every text the code names exists, is filled in both languages, and uses only the format
    // placeholders the code fills, the same ones in both languages; every tank has talk lines.
    static void CheckTexts(const DataTable& table);

    // Placeholders ({0}, {1:00}, ...) a text uses, as their numbers in ascending order.
    static std::vector<int> Placeholders(const std::string& text);
    // How many values the code passes when it formats the text of `key`; 0 for plain texts.
    static int FormatArguments(const DataTable& table, const std::string& key);
};
