#pragma once
// A bot that buys a random tank whenever it can pay, merges equal pairs, and reinforces its
// strongest kind when the SP allows. It decides from what it sees alone, so while that stays the
// same after a frame in which it did nothing, it does nothing again without deciding.
#include <cstdint>
#include <vector>

#include "battle/bots/BattleBot.h"
#include "battle/bots/BattleDriver.h"

class GreedyBot : public BattleBot {
public:
    std::string Name() const override { return "greedy"; }
    void Act(BattleDriver& driver) override;

    // Frames in which the bot looked and decided (not merely saw nothing new); for tests.
    std::uint64_t decisions() const { return decisions_; }

private:
    // What a decision depends on.
    struct Seen {
        std::vector<BattleDriver::BlockView> blocks;
        std::vector<int> deck;
        std::int64_t sp = 0;
        std::int64_t fee = 0;
        int reinforced = 0;  // reinforcements of the strongest kind
    };
    bool Decide(BattleDriver& driver);

    Seen now_, idleOn_;
    std::uint64_t gridStamp_ = 0;  // the grid's change count at the last read of now_.blocks
    bool idle_ = false;  // the last decision was to wait, while seeing idleOn_
    int strongest_ = -1;
    int idleStrongest_ = -1;  // strongest_ when idleOn_ was seen
    std::vector<std::int64_t> power_;  // scratch of StrongestKind, by deck position
    std::uint64_t decisions_ = 0;
};
