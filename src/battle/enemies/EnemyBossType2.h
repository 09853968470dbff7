#pragma once
// The boss of skill type 2: drops rocks that destroy the hit tanks.
#include "battle/enemies/EnemyBossBase.h"

class EnemyBossType2 : public EnemyBossBase {};
