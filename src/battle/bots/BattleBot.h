#pragma once
// A player program for the battle: asked each frame in which the hands are free what to do next.
// Bots are deterministic: they decide from the battle's state alone.
#include <string>

class BattleDriver;

class BattleBot {
public:
    virtual ~BattleBot() = default;
    virtual std::string Name() const = 0;
    // Queues at most one gesture on `driver`.
    virtual void Act(BattleDriver& driver) = 0;
};
