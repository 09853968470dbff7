#include <gtest/gtest.h>

#include <set>

#include "art/ProceduralArt.h"
#include "art/SpriteLookTable.h"

using namespace art;

namespace {

ArtImage PaintAt(const char* atlas, const char* name, int w, int h) {
    const SpriteLook look = SpriteLookTable::Find(atlas, name);
    return ProceduralArt::Paint(look, ProceduralArt::PlanFor(look, w, h));
}

double Coverage(const ArtImage& a) {
    double sum = 0;
    for (std::uint32_t p : a.argb) sum += static_cast<double>(p >> 24) / 255.0;
    return sum / static_cast<double>(a.argb.size());
}

int Differing(const ArtImage& a, const ArtImage& b) {
    if (a.argb.size() != b.argb.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.argb.size(); ++i) n += a.argb[i] != b.argb[i];
    return n;
}

TEST(ProceduralArt, EveryKindOfSpritePaintsAPicture) {
    const char* names[] = {"char_0",        "tank_13_8",         "enemy_slime_front_1", "boss_tyrant_left_2", "bullet_4",
                           "mine",          "tornado",           "jelly",               "rock",               "barrier",
                           "range_circle",  "targetimage",       "common_icon_gold",    "common_icon_gem",    "common_icon_energy",
                           "common_icon_piece05", "common_icon_crown copper", "icon_gear", "btn_close",  "common_button_blue_circle2",
                           "bg_chapter3",   "common_frame_gate2", "worldmap_chapter5",  "road"};
    for (const char* n : names) {
        const ArtImage a = PaintAt("", n, 96, 96);
        ASSERT_EQ(a.argb.size(), static_cast<std::size_t>(a.width) * a.height) << n;
        const double c = Coverage(a);
        EXPECT_GT(c, 0.05) << n << " paints almost nothing";
        EXPECT_LE(c, 1.0) << n;
    }
}

TEST(ProceduralArt, LooksThatMustBeToldApartAreDifferent) {
    // Tank kinds, merge levels, walk frames, facings and chapters must be visibly different.
    const std::pair<const char*, const char*> pairs[] = {
        {"tank_0", "tank_12"},
        {"tank_3_1", "tank_3_2"},
        {"enemy_boar_front_1", "enemy_boar_front_2"},
        {"enemy_boar_front_1", "enemy_boar_back_1"},
        {"enemy_boar_left_1", "enemy_boar_right_1"},
        {"enemy_slime_front_1", "boss_slimeking_front_1"},
        {"bg_chapter1", "bg_chapter2"},
        {"common_frame_gate1", "common_frame_gate_event"},
        {"common_icon_crown gold", "common_icon_crown silver"},
    };
    for (auto [a, b] : pairs) EXPECT_GT(Differing(PaintAt("", a, 80, 80), PaintAt("", b, 80, 80)), 150) << a << " vs " << b;
}

TEST(ProceduralArt, FramesCarryNineSliceBordersAndBeamsOneStrip) {
    const SpriteLook button = SpriteLookTable::Find("", "btn_blue");
    const auto plan = ProceduralArt::PlanFor(button, 400, 100);
    EXPECT_EQ(plan.fit, ProceduralArt::Fit::Sliced);
    EXPECT_EQ(plan.width, 400) << "painted at the size it shows";
    const ArtImage a = ProceduralArt::Paint(button, plan);
    ASSERT_TRUE(a.Sliced());
    EXPECT_GT(a.bottom, a.top) << "the raised lip sits at the bottom";
    EXPECT_LT(a.left + a.right, a.width);
    EXPECT_LT(a.top + a.bottom, a.height);
    EXPECT_EQ(a.argb[static_cast<std::size_t>(a.height / 2) * a.width + a.width / 2] >> 24, 255u) << "the face is opaque";
    EXPECT_EQ(a.argb[0] >> 24, 0u) << "the rounded corner is clear";
    EXPECT_FALSE(a.opaque);
    EXPECT_TRUE(PaintAt("", "bg_chapter2", 90, 160).opaque) << "backgrounds are copied without blending";
    const SpriteLook beam = SpriteLookTable::Find("", "laser");
    EXPECT_EQ(ProceduralArt::PlanFor(beam, 20, 300).height, ProceduralArt::PlanFor(beam, 20, 900).height);
}

TEST(ProceduralArt, UnownedTankIsOneDarkShape) {
    const ArtImage a = PaintAt("", "shadow_6", 64, 64);
    std::set<std::uint32_t> colours;
    for (std::uint32_t p : a.argb)
        if ((p >> 24) > 200) colours.insert(p & 0xFFFFFF);
    EXPECT_LE(colours.size(), 2u);
}

}  // namespace
