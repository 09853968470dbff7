/*
 * Builds one chapter reward from a table row.
 */
#include "data/ChapterRewardData.h"

#include "data/RowReader.h"

ChapterRewardData ChapterRewardData::FromRow(const RowReader& r) {
    ChapterRewardData d;
    // The table counts chapters from 1 and the game from 0, so 1 becomes 0.
    d.Chapter = r.Int("Chapter") - 1;
    d.Wave = r.Int("Wave");
    d.gold = r.Int("Gold");
    d.redgem = r.Int("Gem");
    d.pieceType = r.Int("RandomPiece_index");
    d.randomPieceNumber = r.Int("RandomPiece_count");
    d.Character = r.Int("Character");
    return d;
}
