#pragma once
// The draws of the shop's daily sale: which store row fills a slot and how much it offers.
#include <vector>

#include "data/StoreData.h"

namespace engine {
class Random;
}

class DailySaleDraw {
public:
    // A uniformly drawn row of `rows` whose slotPos is `position`; -1 when none has it.
    static int PickIndex(const std::vector<StoreData>& rows, int position, engine::Random& random);
    // The amount a row offers: gold in whole 10000s and gems in whole 10s up to valueMax (10000 to
    // 50000 gold offers 10000 to 40000), pieces from valueMin to valueMax.
    static int Amount(const StoreData& row, engine::Random& random);
};
