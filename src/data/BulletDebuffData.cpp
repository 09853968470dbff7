/*
 * Builds one bullet type's debuff timing from a table row, reporting a type outside 0 to 12
 * through the row reader.
 */
#include "data/BulletDebuffData.h"

#include "data/RowReader.h"

BulletDebuffData BulletDebuffData::FromRow(const RowReader& r) {
    BulletDebuffData d;
    d.bulletType = r.Int("BulletType");
    if (d.bulletType < 0 || d.bulletType > 12)
        r.Fail("BulletType", "expected a bullet type 0 to 12, found " + std::to_string(d.bulletType));
    d.continuousTime = r.Float("continuousTime");
    d.during = r.Float("during");
    return d;
}
