#pragma once
// One tank kind: a row of the "TankBaseData" table.
#include <string>

#include "data/TankTypes.h"

class RowReader;

struct TankBaseData {
    int tankindex = 0;
    std::string tankName;     // its spaces removed give the class name of the kind's body
    std::string showingName;  // names the character template "Prefabs/Characters/unit_{0}"
    TANKTYPE tanktype = TANKTYPE::NONE;
    BULLET_TYPE bulletTypeA = BULLET_TYPE::NORMAL;
    float Skill_First = 0;  // the skill columns are written in tenths
    float Skill_LevelUp = 0;
    float Skill_Merge = 0;
    float Skill_PowerUp = 0;
    int continuousTime = 0;
    float during = 0;  // tenths of a second in the table
    int SplashRange = 0;
    E_TARGET_TYPE PriorityTargetA = E_TARGET_TYPE::NEAREST;
    E_PRIORITY_TARGET PriorityTargetB = E_PRIORITY_TARGET::NONE;
    SERCHING_TARGET SearchingTarget = SERCHING_TARGET::ONE_TARGET;
    int baseAttack = 0;
    int baseRange = 0;
    int baseSpeed = 0;
    int Attack_LevelUp = 0;
    int Attack_Merge = 0;
    int Attack_PowerUp = 0;
    float increaseSpeed = 0;  // thousandths in the table
    std::string imageStr;
    std::string fire_sound;
    std::string explosionSound;
    std::string target_txt;
    std::string story_txt;
    std::string skill_txt;
    std::string name_txt;

    TankBaseData() = default;
    TankBaseData(const TankBaseData& other) = default;  // the per-level copies
    TankBaseData& operator=(const TankBaseData& other) = default;

    // tankName without its spaces: the body class of this kind.
    std::string ClassName() const;

    static TankBaseData FromRow(const RowReader& r);
};
