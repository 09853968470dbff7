#pragma once
// The debuff timing of one bullet type: a row of the "BulletData" table.
class RowReader;

struct BulletDebuffData {
    int bulletType = 0;
    float continuousTime = 0;
    float during = 0;

    static BulletDebuffData FromRow(const RowReader& r);
};
