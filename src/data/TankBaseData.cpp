/*
 * Turns one tank row into a TankBaseData and derives the body class name from the tank's name.
 * FromRow checks the raw numbers of most enum columns before casting them, and scales the columns
 * written in tenths or thousandths to floats.
 */
#include "data/TankBaseData.h"

#include <algorithm>

#include "data/RowReader.h"

std::string TankBaseData::ClassName() const {
    std::string name = tankName;
    // Removes only the space character, wherever it stands: "Big Gun 2" becomes "BigGun2", while a
    // tab would stay in the name.
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

TankBaseData TankBaseData::FromRow(const RowReader& r) {
    TankBaseData d;
    d.tankindex = r.Int("index");
    d.tankName = r.Text("Name");
    d.showingName = r.Text("ShowingName");

    int type = r.Int("TankType");
    // The check runs on the raw int because a cast to the enum would accept an undeclared number
    // without complaint. A new enumerator needs its limit raised here too.
    if (type < 0 || type > 2) r.Fail("TankType", "expected 0 (none), 1 (ground) or 2 (ground and air), found " + std::to_string(type));
    d.tanktype = static_cast<TANKTYPE>(type);
    int bullet = r.Int("bulletTypeA");
    if (bullet < 0 || bullet > 12) r.Fail("bulletTypeA", "expected a bullet type 0 to 12, found " + std::to_string(bullet));
    d.bulletTypeA = static_cast<BULLET_TYPE>(bullet);

    // Tenths keep the table in whole numbers: a cell of 25 gives 2.5.
    d.Skill_First = static_cast<float>(r.Int("Skill_First")) * 0.1f;
    d.Skill_LevelUp = static_cast<float>(r.Int("Skill_LevelUp")) * 0.1f;
    d.Skill_Merge = static_cast<float>(r.Int("Skill_Merge")) * 0.1f;
    d.Skill_PowerUp = static_cast<float>(r.Int("Skill_PowerUp")) * 0.1f;
    d.continuousTime = r.Int("continuous");
    d.during = static_cast<float>(r.Int("during")) * 0.1f;
    d.SplashRange = r.Int("SplashRange");
    // Any target rule is accepted: an unknown one simply chooses nothing.
    d.PriorityTargetA = static_cast<E_TARGET_TYPE>(r.Int("PriorityTargetA"));
    int prio = r.Int("PriorityTargetB");
    // The allowed values are not a range: 99 is the enum's NONE, so 2 to 98 must be refused one by
    // one.
    if (prio != 0 && prio != 1 && prio != 99) r.Fail("PriorityTargetB", "expected 0, 1 or 99, found " + std::to_string(prio));
    d.PriorityTargetB = static_cast<E_PRIORITY_TARGET>(prio);
    int search = r.Int("SearchingTarget");
    if (search != 0 && search != 1 && search != 99)
        r.Fail("SearchingTarget", "expected 0, 1 or 99, found " + std::to_string(search));
    d.SearchingTarget = static_cast<SERCHING_TARGET>(search);

    d.baseAttack = r.Int("BaseAttack");
    d.baseRange = r.Int("baseRange");
    d.baseSpeed = r.Int("BaseSpeed");
    d.Attack_LevelUp = r.Int("Attack_LevelUp");
    d.Attack_Merge = r.Int("Attack_Merge");
    d.Attack_PowerUp = r.Int("Attack_PowerUp");
    // This column has a finer scale than the skill columns: 250 gives 0.25.
    d.increaseSpeed = static_cast<float>(r.Int("increaseSpeed")) * 0.001f;
    d.imageStr = r.Text("Image");
    d.fire_sound = r.Text("fireSound");
    d.explosionSound = r.Text("explosionSound");
    d.target_txt = r.Text("target_txt");
    d.story_txt = r.Text("story_txt");
    d.skill_txt = r.Text("skill_txt");
    d.name_txt = r.Text("name_txt");
    return d;
}
