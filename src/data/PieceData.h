#pragma once
// What one tank level costs: a row of the "TankPiece" table. The table has no level column: the row
// at position p is level p + 2.
#include <cstdint>

class RowReader;

struct PieceData {
    int level = 0;
    int piece = 0;           // pieces needed
    std::int64_t price = 0;  // gold needed

    static PieceData FromRow(const RowReader& r, int level);
};
