#pragma once
// The boss of skill type 1: throws jelly that stops the hit tanks until they merge.
#include "battle/enemies/EnemyBossBase.h"

class EnemyBossType1 : public EnemyBossBase {};
