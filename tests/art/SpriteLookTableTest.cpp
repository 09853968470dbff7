#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "art/SpriteLookTable.h"

using namespace art;

namespace {

TEST(SpriteLookTable, NamesTheGameUsesGetTheirKindOfLook) {
    struct Case {
        const char* atlas;
        const char* name;
        LookKind kind;
    };
    const Case cases[] = {
        {"CommonCharacters", "char_3", LookKind::Tank},
        {"", "unit_Cannon", LookKind::Tank},
        {"", "tank_laser_4", LookKind::Tank},
        {"CommonUIAtlas", "shadow_2", LookKind::Tank},
        {"Monsters_chapter1", "enemy_slime_front_1", LookKind::Monster},
        {"MonsterBoss_chapter2", "boss_colossus_left_3", LookKind::Monster},
        {"Bullets", "bullet_0", LookKind::Bullet},
        {"", "bullet_12", LookKind::Bullet},
        {"CommonUIAtlas", "common_button_blue_square2", LookKind::Button},
        {"CommonUIAtlas", "common_button_gray_circle", LookKind::RoundButton},
        {"UI", "btn_close", LookKind::RoundButton},
        {"CommonUIAtlas", "common_icon_gold", LookKind::Icon},
        {"CommonUIAtlas", "common_icon_piece07", LookKind::Icon},
        {"CommonUIAtlas", "common_icon_crown silver", LookKind::Icon},
        {"CommonUIAtlas", "icon_shadowpiece_4", LookKind::Icon},
        {"", "Bg/common_frame_gate3", LookKind::Gate},
        {"", "common_frame_gate_event", LookKind::Gate},
        {"UI", "bg_stage", LookKind::Background},
        {"UI", "intro_bg", LookKind::Background},
        {"UI", "bar_fill", LookKind::Bar},
        {"UI", "tankblock", LookKind::Tile},
        {"", "road", LookKind::Road},
        {"", "mine", LookKind::Effect},
        {"", "jelly", LookKind::Effect},
        {"", "range_circle", LookKind::Effect},
        {"", "worldmap_chapter2", LookKind::Portrait},
        {"CommonUIAtlas", "popup_block", LookKind::Plain},
        {"CommonUIAtlas", "common_dim", LookKind::Plain},
        {"UI", "", LookKind::Plain},
        {"UI", "popup_frame", LookKind::Panel},
        {"UI", "anything at all", LookKind::Panel},
    };
    for (const Case& c : cases) EXPECT_EQ(SpriteLookTable::Find(c.atlas, c.name).kind, c.kind) << c.atlas << " / " << c.name;
}

TEST(SpriteLookTable, BeamEndsAreLightsNotBeams) {
    EXPECT_EQ(SpriteLookTable::Find("Battle", "laser").effect, EffectKind::Laser);
    EXPECT_EQ(SpriteLookTable::Find("Battle", "laser_end").effect, EffectKind::Glow);
    EXPECT_EQ(SpriteLookTable::Find("Battle", "laser_glow").effect, EffectKind::Glow);
}

TEST(SpriteLookTable, TankNamesCarryKindAndMergeLevel) {
    const SpriteLook a = SpriteLookTable::Find("", "tank_3_5");
    EXPECT_EQ(a.variant, 3);
    EXPECT_EQ(a.level, 5);
    EXPECT_EQ(SpriteLookTable::Find("", "tank_rocket_lv2").variant, 7);
    EXPECT_EQ(SpriteLookTable::Find("", "tank_rocket_lv2").level, 2);
    EXPECT_EQ(SpriteLookTable::Find("", "char_3").level, 0) << "portraits show no level";
    EXPECT_EQ(SpriteLookTable::Find("", "tank_0_99").level, 8) << "levels beyond the last merge show the last";
    EXPECT_TRUE(SpriteLookTable::Find("", "shadow_5").silhouette);
    // Every kind has a colour of its own.
    std::set<std::tuple<float, float, float>> colours;
    for (int k = 0; k < SpriteLookTable::kTankKinds; ++k) {
        const Rgba c = SpriteLookTable::TankColor(k);
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(SpriteLookTable::kTankKinds));
    EXPECT_EQ(SpriteLookTable::Find("", "tank_99").kind, LookKind::Panel) << "no such kind";
}

TEST(SpriteLookTable, MonsterNamesCarryFacingFrameAndChapter) {
    const SpriteLook m = SpriteLookTable::Find("Monsters_chapter1", "enemy_bat_right_3");
    EXPECT_EQ(m.body, MonsterBody::Bat);
    EXPECT_EQ(m.facing, Facing::Right);
    EXPECT_EQ(m.frame, 2);
    EXPECT_TRUE(m.flying);
    EXPECT_FALSE(m.boss);
    EXPECT_EQ(SpriteLookTable::Find("", "enemy_bat_right_1").frame, 0);
    const SpriteLook b = SpriteLookTable::Find("MonsterBoss_chapter1", "boss_slimeking_back_2");
    EXPECT_TRUE(b.boss);
    EXPECT_EQ(b.facing, Facing::Back);
    EXPECT_EQ(SpriteLookTable::MonsterChapter("golem"), 3);
    // An unknown monster gets a body and its chapter's colouring rather than a blank.
    const SpriteLook u = SpriteLookTable::Find("Monsters_chapter4", "enemy_newcomer_left_1");
    EXPECT_EQ(u.kind, LookKind::Monster);
    EXPECT_EQ(u.variant, 4);
    EXPECT_EQ(u.facing, Facing::Left);
}

TEST(SpriteLookTable, ButtonColoursFollowTheirNames) {
    const Rgba blue = SpriteLookTable::Find("", "common_button_blue_square2").base;
    const Rgba red = SpriteLookTable::Find("", "common_button_red_square2").base;
    const Rgba gray = SpriteLookTable::Find("", "common_button_gray_square").base;
    const Rgba dark = SpriteLookTable::Find("", "common_button_darkgray_square").base;
    EXPECT_GT(blue.b, blue.r + 0.3f);
    EXPECT_GT(red.r, red.b + 0.3f);
    EXPECT_NEAR(gray.r, gray.b, 0.1f);
    EXPECT_LT(dark.r, gray.r) << "dark grey is darker than grey";
    EXPECT_EQ(SpriteLookTable::Find("", "common_button_blue_square3").variant, 3);
}

}  // namespace
