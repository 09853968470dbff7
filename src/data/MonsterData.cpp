/*
 * Builds one monster from its table row and refuses a skill type outside 0 to 4.
 */
#include "data/MonsterData.h"

#include "data/RowReader.h"

MonsterData MonsterData::FromRow(const RowReader& r) {
    MonsterData d;
    d.index = r.Int("index");
    d.Name = r.Text("Name");
    d.Hp = r.Int("Hp");
    d.HP_Increase = r.Int("HP_Increase");
    // A cell of 15 gives a speed of 1.5.
    d.BaseSpeed = static_cast<float>(r.Int("BaseSpeed")) * 0.1f;
    d.bFlying = r.Int("Air") == 1;
    // Only 1 sets the flag; any other whole number leaves it false.
    d.skillType = r.Int("skillType");
    if (d.skillType < 0 || d.skillType > 4)
        r.Fail("skillType", "expected 0 (ordinary monster) or a boss kind 1 to 4, found " + std::to_string(d.skillType));
    d.skillCooltime = r.Int("skillCooltime");
    d.targetCount_min = r.Int("tragetCount_min");
    d.targetCount_max = r.Int("targetCount_max");
    d.param1 = r.Int("param1");
    d.exp = r.Int("exp");
    d.gold = r.Int("gold");
    d.sp = r.Int("Sp");
    return d;
}
