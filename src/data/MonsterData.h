#pragma once
// One monster or boss: a row of the "MonsterBaseData" table. The wave spawner copies it per unit.
#include <string>

class RowReader;

struct MonsterData {
    int index = 0;
    std::string Name;  // sprite name stem
    int Hp = 0;
    int HP_Increase = 0;
    float BaseSpeed = 0;  // tenths in the table
    bool bFlying = false;
    int skillType = 0;  // 0 an ordinary monster, 1 to 4 a boss of that kind
    int skillCooltime = 0;
    int targetCount_min = 0;
    int targetCount_max = 0;
    int param1 = 0;
    int exp = 0;
    int gold = 0;
    int sp = 0;

    MonsterData() = default;
    MonsterData(const MonsterData& other) = default;
    MonsterData& operator=(const MonsterData& other) = default;

    static MonsterData FromRow(const RowReader& r);
};
