#pragma once
// The monsters one second of a wave sends: parallel lists of monster indexes and their levels.
#include <vector>

struct ChapterMonsterAppearData {
    std::vector<int> enemyAppearList;
    std::vector<int> enemyLevelList;

    ChapterMonsterAppearData() = default;
    ChapterMonsterAppearData(std::vector<int> enemies, std::vector<int> levels)
        : enemyAppearList(std::move(enemies)), enemyLevelList(std::move(levels)) {}
};
