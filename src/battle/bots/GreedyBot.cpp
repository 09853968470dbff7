#include "battle/bots/GreedyBot.h"

#include <map>

#include "battle/bots/BattleDriver.h"
#include "core/ConstValue.h"

namespace {

using View = BattleDriver::BlockView;

// Two equal tanks, the lower merge levels first; the dragged one must not be jellied. With
// `jelliedOnly`, only a pair that frees a jellied tank.
bool FindPair(const std::vector<View>& blocks, bool jelliedOnly, const View*& from, const View*& to) {
    for (int level = 0; level < ConstValue::MAX_MERGE; ++level)
        for (const View& a : blocks) {
            if (a.tankIndex < 0 || a.mergeLv != level) continue;
            for (const View& b : blocks) {
                if (&a == &b || b.tankIndex != a.tankIndex || b.mergeLv != level) continue;
                if (a.jelly && b.jelly) continue;
                if (jelliedOnly && !a.jelly && !b.jelly) continue;
                from = a.jelly ? &b : &a;
                to = a.jelly ? &a : &b;
                return true;
            }
        }
    return false;
}

bool HasFreeBlock(const std::vector<View>& blocks) {
    for (const View& b : blocks)
        if (b.tankIndex < 0 && b.boss == 0) return true;
    return false;
}

// The kind with the most merged power on the grid (each tank weighs 2^merge level).
int StrongestKind(const std::vector<View>& blocks, const std::vector<int>& deck) {
    std::map<int, long> power;
    for (const View& b : blocks)
        if (b.tankIndex >= 0) power[b.tankIndex] += 1L << b.mergeLv;
    int best = -1;
    long bestPower = 0;
    for (int kind : deck) {
        auto it = power.find(kind);
        if (it != power.end() && it->second > bestPower) {
            best = kind;
            bestPower = it->second;
        }
    }
    return best;
}

}  // namespace

// Two tanks on the grid shoot more than their merge; so a pair is merged when it frees a jellied
// tank, or when there is no block left for a new tank.
void GreedyBot::Act(BattleDriver& driver) {
    const std::vector<View> blocks = driver.Blocks();
    const bool freeBlock = HasFreeBlock(blocks);
    const View* from = nullptr;
    const View* to = nullptr;
    if (FindPair(blocks, freeBlock, from, to)) {
        driver.DragTank(from->column, from->row, to->column, to->row);
        return;
    }
    const std::int64_t sp = driver.SP();
    if (freeBlock && sp >= driver.NextTankFee()) {
        driver.BuyRandomTank();
        return;
    }
    const int kind = StrongestKind(blocks, driver.DeckKinds());
    if (kind < 0) return;
    const int n = driver.ReinforceCount(kind);
    if (n < static_cast<int>(ConstValue::ReinforceFee.size()) && sp >= ConstValue::ReinforceFee[static_cast<std::size_t>(n)])
        driver.Reinforce(kind);
}
