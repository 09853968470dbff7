/*
 * Runs its whole attack through the inherited paced loop.
 */
#include "battle/tanks/PoisionTank.h"

engine::Routine PoisionTank::CoAttack() { co_await CoPacedAttack(); }
