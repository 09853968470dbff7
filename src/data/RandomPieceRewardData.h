#pragma once
// One random-piece table: a row of "TankPieceRandomReward" with one rate per tank kind.
#include <vector>

class RowReader;

struct RandomPieceRewardData {
    int index = 0;
    std::vector<int> rate;  // position k is the rate of tank index k

    // Reads "index" and the columns "tank1" ... "tankN", N being the row's other columns.
    static RandomPieceRewardData FromRow(const RowReader& r);
};
