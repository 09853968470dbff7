#pragma once
// A bot that buys a random tank whenever it can pay, merges equal pairs, and reinforces its
// strongest kind when the SP allows.
#include "battle/bots/BattleBot.h"

class GreedyBot : public BattleBot {
public:
    std::string Name() const override { return "greedy"; }
    void Act(BattleDriver& driver) override;
};
