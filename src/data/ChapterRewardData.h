#pragma once
// The reward for reaching one wave of one chapter: a row of "ChapterReward", kept by row position.
class RowReader;

struct ChapterRewardData {
    int Chapter = 0;  // 0-based chapter index (the table writes it 1-based)
    int Wave = 0;
    int gold = 0;
    int redgem = 0;
    int pieceType = 0;
    int randomPieceNumber = 0;
    int Character = 0;  // a tank index, 0 for none

    static ChapterRewardData FromRow(const RowReader& r);
};
