/*
 * Builds one level's cost; the caller supplies the level, which the row lacks.
 */
#include "data/PieceData.h"

#include "data/RowReader.h"

PieceData PieceData::FromRow(const RowReader& r, int level) {
    PieceData d;
    d.level = level;
    d.piece = r.Int("piece");
    d.price = r.Int64("gold");
    return d;
}
