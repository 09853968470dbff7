/*
 * Compares two ranking lines for sorting; on a full tie neither comes before the other.
 */
#include "online/UserRankInfo.h"

bool UserRankInfo::Before(const UserRankInfo& a, const UserRankInfo& b) {
    if (a._wave != b._wave) return a._wave > b._wave;
    if (a._score != b._score) return a._score > b._score;
    return a._recordDate < b._recordDate;
}
