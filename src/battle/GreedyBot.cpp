/*
 * Act queues nothing, so the driver passed in is left untouched.
 */
#include "battle/GreedyBot.h"

#include "battle/BattleDriver.h"

void GreedyBot::Act(BattleDriver&) {}
