/*
 * Works out the skill value of a tank kind from its table data, the player's level, the merge
 * level and the reinforcements. GetBuffValue finds the level in the saved inventory and hands it
 * to BuffValueOf, which picks a formula by bulletTypeA. The unit of the result depends on that
 * type, so a caller must know the kind to read the value.
 */
#include "battle/UtilsBuff.h"

#include "data/TankBaseData.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "shell/MainController.h"

namespace CustomUtils::Utils {

float BuffValueOf(const TankBaseData& tank, int level, int mergeLv, int reinforce) {
    // Level 1 is the base and adds no Skill_LevelUp share; level 3 adds two.
    const int lv = level - 1;
    switch (tank.bulletTypeA) {
        case BULLET_TYPE::DISTANCE:
        case BULLET_TYPE::AIR_ADD:
        case BULLET_TYPE::RIGIDSHOT:
        case BULLET_TYPE::BUFF_ATTACK: {
            // A fraction: each term in double precision, rounded to float, then added as floats.
            const float first = static_cast<float>(static_cast<double>(tank.Skill_First) * 0.01);
            const float levelUp = static_cast<float>(lv * static_cast<double>(tank.Skill_LevelUp) * 0.01);
            const float merge = static_cast<float>(mergeLv * static_cast<double>(tank.Skill_Merge) * 0.01);
            const float power = static_cast<float>(static_cast<double>(tank.Skill_PowerUp) * 0.01 * reinforce);
            // Skill_First 10, Skill_LevelUp 2 at level 3, Skill_Merge 5 at mergeLv 1 and
            // Skill_PowerUp 1 with reinforce 2 give 0.10 + 0.04 + 0.05 + 0.02, about 0.21. Adding
            // in another order can change the last bits.
            return first + levelUp + merge + power;
        }
        // Here during replaces Skill_First as the base: 3 with the same shares of 4, 5 and 2 gives
        // 14.
        case BULLET_TYPE::MOVE_DECREASE:
        case BULLET_TYPE::SATELLITE:
        case BULLET_TYPE::WIND:
            // A duration in seconds.
            return tank.during + tank.Skill_LevelUp * static_cast<float>(lv) + tank.Skill_Merge * static_cast<float>(mergeLv) +
                   tank.Skill_PowerUp * static_cast<float>(reinforce);
        // The plain sum, not scaled by 0.01: the same numbers give 10 + 4 + 5 + 2 = 21.
        default:
            return tank.Skill_First + tank.Skill_LevelUp * static_cast<float>(lv) +
                   tank.Skill_Merge * static_cast<float>(mergeLv) + tank.Skill_PowerUp * static_cast<float>(reinforce);
    }
}

float GetBuffValue(const TankBaseData& tank, int mergeLv, int reinforce) {
    if (!SaveData::invenData) return 0.0f;
    // The deck held by the main controller wins; the saved choice serves when there is no
    // controller.
    const int deck = MainController::instance ? MainController::instance->selectedDeck : SaveData::invenData->selectDeck;
    const InvenTankData* entry = SaveData::invenData->GetInvenDataOfDeck2(deck, tank.tankindex);
    return entry ? BuffValueOf(tank, entry->level, mergeLv, reinforce) : 0.0f;
}

}  // namespace CustomUtils::Utils
