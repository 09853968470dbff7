#pragma once
// The battle's enumerations carried by the tank table's columns.

// Which monsters a kind may attack: only ENEMY_FLY kinds reach flying monsters.
enum class TANKTYPE { NONE = 0, ENEMY_TERRIER = 1, ENEMY_FLY = 2 };

// What a kind's bullet does (the tank table's bulletTypeA).
enum class BULLET_TYPE {
    NORMAL = 0,
    NONE = 1,
    MOVE_DECREASE = 2,
    CONTINUOUS = 3,
    MINE = 4,
    SATELLITE = 5,
    REPEAT_ATTACK = 6,
    DISTANCE = 7,
    AIR_ADD = 8,
    WIND = 9,
    RIGIDSHOT = 10,
    BUFF_ATTACK = 11,
    ATTACKSPEED = 12
};

// What a search does while the tank already has a target; NONE behaves like KEEP_SEARCHING.
enum class SERCHING_TARGET { ONE_TARGET = 0, KEEP_SEARCHING = 1, NONE = 99 };

// How a search chooses among the monsters in range; any other value chooses nothing.
enum class E_TARGET_TYPE {
    NEAREST = 0,
    FARTHEST = 1,
    CUR_LOW_HP = 2,
    CUR_HIGH_HP = 3,
    BASE_LOW_HP = 4,
    BASE_HIGH_HP = 5
};

// Secondary preference; only FLY has an effect (flying monsters first).
enum class E_PRIORITY_TARGET { TERRIER = 0, FLY = 1, NONE = 99 };
