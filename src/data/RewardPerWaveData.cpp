/*
 * Builds one chapter's reward limits from its row, taking the three redgem fields from the columns
 * "gemMin", "gemMax" and "gemConstant".
 */
#include "data/RewardPerWaveData.h"

#include "data/RowReader.h"

RewardPerWaveData RewardPerWaveData::FromRow(const RowReader& r) {
    RewardPerWaveData d;
    d.chapter = r.Int("chapter");
    d.pieceType = r.Int("pieceType");
    d.pieceValueMin = r.Int("pieceMin");
    d.pieceValueMax = r.Int("pieceMax");
    d.pieceProb = r.Int("pieceProb");
    d.redgemValueMin = r.Int("gemMin");
    d.redgemValueMax = r.Int("gemMax");
    d.redgemProb = r.Int("gemConstant");
    return d;
}
