#pragma once
// The battle result's extra rewards of one chapter: a row of "RewardPerWave". The two Prob fields
// are the exclusive upper bounds of a draw compared with the square of the wave reached.
class RowReader;

struct RewardPerWaveData {
    int chapter = 0;  // 1-based
    int pieceType = 0;
    int pieceValueMin = 0;
    int pieceValueMax = 0;
    int pieceProb = 0;
    int redgemValueMin = 0;
    int redgemValueMax = 0;
    int redgemProb = 0;

    static RewardPerWaveData FromRow(const RowReader& r);
};
