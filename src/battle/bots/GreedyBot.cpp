#include "battle/bots/GreedyBot.h"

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

// The deck kind with the most merged power on the grid (each tank weighs 2^merge level); the
// first in deck order wins a tie. `power` is scratch.
int StrongestKind(const std::vector<View>& blocks, const std::vector<int>& deck, std::vector<std::int64_t>& power) {
    power.assign(deck.size(), 0);
    for (const View& b : blocks) {
        if (b.tankIndex < 0) continue;
        for (std::size_t k = 0; k < deck.size(); ++k)
            if (deck[k] == b.tankIndex) {
                power[k] += std::int64_t{1} << b.mergeLv;
                break;
            }
    }
    int best = -1;
    std::int64_t bestPower = 0;
    for (std::size_t k = 0; k < deck.size(); ++k)
        if (power[k] > bestPower) {
            best = deck[k];
            bestPower = power[k];
        }
    return best;
}

}  // namespace

void GreedyBot::Act(BattleDriver& driver) {
    // While the bot waits, what it waited on is what it saw in its last frame, so the grid's
    // change since that read tells whether it is still the same.
    const bool gridChanged = driver.RefreshBlocksSince(now_.blocks, gridStamp_);
    driver.ReadDeckKinds(now_.deck);
    now_.sp = driver.SP();
    now_.fee = driver.NextTankFee();
    // The strongest kind follows from the grid and the deck alone: while they are as when the bot
    // chose to wait, it is the kind found then.
    const bool sameGrid = idle_ && !gridChanged && now_.deck == idleOn_.deck;
    strongest_ = sameGrid ? idleStrongest_ : StrongestKind(now_.blocks, now_.deck, power_);
    now_.reinforced = strongest_ < 0 ? 0 : driver.ReinforceCount(strongest_);
    if (sameGrid && now_.sp == idleOn_.sp && now_.fee == idleOn_.fee && now_.reinforced == idleOn_.reinforced) return;
    ++decisions_;
    idle_ = !Decide(driver);
    if (idle_) {
        idleOn_ = now_;
        idleStrongest_ = strongest_;
    }
}

// Two tanks on the grid shoot more than their merge; so a pair is merged when it frees a jellied
// tank, or when there is no block left for a new tank. True when a gesture was asked for (even one
// the screen did not take, say a button that was hidden): only a choice to wait rests on what the
// bot sees alone.
bool GreedyBot::Decide(BattleDriver& driver) {
    const std::vector<View>& blocks = now_.blocks;
    const bool freeBlock = HasFreeBlock(blocks);
    const View* from = nullptr;
    const View* to = nullptr;
    if (FindPair(blocks, freeBlock, from, to)) {
        driver.DragTank(from->column, from->row, to->column, to->row);
        return true;
    }
    if (freeBlock && now_.sp >= now_.fee) {
        driver.BuyRandomTank();
        return true;
    }
    if (strongest_ < 0) return false;
    const int n = now_.reinforced;
    if (n < static_cast<int>(ConstValue::ReinforceFee.size()) && now_.sp >= ConstValue::ReinforceFee[static_cast<std::size_t>(n)]) {
        driver.Reinforce(strongest_);
        return true;
    }
    return false;
}
