/*
 * Builds one player level from its table row; a missing or non-integer column throws.
 */
#include "data/LevelData.h"

#include "data/RowReader.h"

LevelData LevelData::FromRow(const RowReader& r) {
    LevelData d;
    d.level = r.Int("userLevel");
    d.userExp = r.Int("userExp");
    d.levelUpGold = r.Int("levelUpGold");
    d.levelUpGem = r.Int("levelUpGem");
    return d;
}
