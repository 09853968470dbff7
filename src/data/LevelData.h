#pragma once
// One player level: a row of the "ExpUserLevel" table.
class RowReader;

struct LevelData {
    int level = 0;
    int userExp = 0;  // experience this level needs to reach the next
    int levelUpGold = 0;
    int levelUpGem = 0;

    static LevelData FromRow(const RowReader& r);
};
