#pragma once
// The boss of skill type 2: drops rocks that destroy the hit tanks.
#include "battle/EnemyBossBase.h"

class EnemyBossType2 : public EnemyBossBase {};
