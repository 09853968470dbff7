#pragma once
// A bot that never buys, merges or reinforces: the battle as the enemy alone plays it.
#include "battle/bots/BattleBot.h"

class IdleBot : public BattleBot {
public:
    std::string Name() const override { return "idle"; }
    void Act(BattleDriver& driver) override { (void)driver; }
};
