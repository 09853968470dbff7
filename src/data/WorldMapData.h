#pragma once
// One chapter of the world map: a row of the "WorldMapData" table.
#include <string>

class RowReader;

struct WorldMapData {
    int index = 0;   // chapter index, 0-based
    int endmap = 0;  // the chapter's last wave: reaching it clears the chapter
    std::string chapterName;      // Korean
    std::string chapterName_eng;  // English

    static WorldMapData FromRow(const RowReader& r);
};
