/*
 * Draws the illustrations of the cartoon and the guide from existing game sprites instead of
 * dedicated artwork. A page is described as data, a ground picture plus lists of placed sprites
 * and captions, and one shared function turns that data into scene objects under the given parent.
 * The page functions only choose the data by index. Coordinates are fixed numbers spread around
 * (0, 0), and only the ground adapts to the parent's size, so a much smaller parent would leave
 * sprites hanging over the edge.
 */
#include "scenes/GuideArt.h"

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/PopupKit.h"
#include "scenes/UiFactory.h"

using engine::SceneObject;

namespace {

// One sprite of a picture, at a place and size in the picture's own units.
struct Piece {
    // Borrowed, not copied; the pages here pass string literals, which live for the whole run.
    const char* sprite;
    float x, y, w, h;
    // Last and defaulted, so that most entries can leave it out.
    float turn = 0;  // degrees, for aimed tanks and shots
};

// A short label drawn on a picture ("SP", "+1", "x2").
struct Caption {
    // Also becomes part of the label object's name, so two captions with the same text on one
    // picture would share a name.
    const char* text;
    float x, y;
    int size;
};

// Turns a page description into objects: the ground becomes a child of the parent, and the pieces
// and then the captions become children of the ground. List order is therefore child order, which
// is why tiles are listed before the tanks that stand on them. The returned reference is the
// ground object, which belongs to the parent.
SceneObject& Compose(SceneObject& parent, const std::string& name, const char* ground, const std::vector<Piece>& pieces,
                     const std::vector<Caption>& captions = {}) {
    // The parent must have its final size before this call, because the size is read once. The
    // ground is 40 units smaller in each direction, which leaves a margin of 20 on every side when
    // it is centred.
    const engine::Vec2 size = parent.GetTransform().Size();
    engine::Image& back = PopupKit::Picture(parent, name, {0, 0}, {size.x - 40, size.y - 40}, ground);
    SceneObject& picture = back.Owner();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        // The index in the name keeps repeated sprites apart: the two "tank_cannon_1" pieces of
        // the merge cartoon become "tank_cannon_1_3" and "tank_cannon_1_4".
        engine::Image& image = PopupKit::Picture(picture, std::string(p.sprite) + "_" + std::to_string(i), {p.x, p.y},
                                                 {p.w, p.h}, p.sprite);
        if (p.turn != 0) image.GetTransform().SetLocalEuler({0, 0, p.turn});
    }
    for (const Caption& c : captions)
        PopupKit::Label(picture, std::string("Caption_") + c.text, {c.x, c.y}, {200, 60}, c.text, c.size,
                        engine::Color{1, 0.95f, 0.5f, 1});
    return picture;
}

// A row of grid tiles, as the battle's blocks look.
void Tiles(std::vector<Piece>& pieces, float y, int count) {
    // Centres the row on x = 0 with a step of 110, leaving a gap of 10 between tiles 100 wide.
    // Three tiles land at -110, 0 and 110; two land at -55 and 55. Tanks placed on tiles elsewhere
    // repeat these numbers by hand, so a new step means moving them too.
    const float start = -0.5f * 110.0f * static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) pieces.push_back({"tankblock", start + 110.0f * static_cast<float>(i), y, 100, 100});
}

}  // namespace

// Indices 0 to 2 have their own picture; any other value, negative ones included, draws the last
// one. The name still follows the index, so 7 would give "Cartoon8" with the fourth picture.
SceneObject& GuideArt::CartoonPage(SceneObject& parent, int index) {
    const std::string name = "Cartoon" + std::to_string(index + 1);
    switch (index) {
        case 0:  // the quiet city at the end of the road
            return Compose(parent, name, "bg_stage1",
                           {{"common_frame_gate1", 0, 60, 360, 360}, {"road_straight", 0, -230, 560, 90},
                            {"tank_cannon", -200, -100, 110, 110}, {"tank_shield", 200, -100, 110, 110}});
        case 1:  // monsters march round the road
            return Compose(parent, name, "bg_stage2",
                           {{"road_loop", 0, -40, 560, 420}, {"enemy_slime_left_1", 200, 120, 100, 100},
                            {"enemy_beetle_left_2", 60, 150, 100, 100}, {"enemy_bat_left_1", -90, 170, 100, 100},
                            {"boss_slimeking_front_1", -180, -160, 180, 180}, {"common_icon_exclaim", 230, -200, 90, 90}});
        case 2: {  // buy and merge
            std::vector<Piece> pieces;
            // The tiles go in first so that the tanks pushed next lie over them. The tanks use the
            // centres of the first two tiles, -110 and 0, and the third tile stays empty.
            Tiles(pieces, 40, 3);
            pieces.push_back({"tank_cannon_1", -110, 40, 90, 90});
            pieces.push_back({"tank_cannon_1", 0, 40, 90, 90});
            pieces.push_back({"common_icon_arrow_down", 0, -90, 70, 70});
            pieces.push_back({"tank_cannon_2", 0, -210, 130, 130});
            // Placed at x = -55, halfway between the two tanks being merged.
            pieces.push_back({"common_icon_plus", -55, 140, 60, 60});
            return Compose(parent, name, "bg_stage3", pieces, {{"SP", 200, 200, 44}});
        }
        default:  // hold every wave
            // The outer tanks mirror each other in both place and turn: x -180 with 30 degrees, x
            // 180 with -30.
            return Compose(parent, name, "bg_stage4",
                           {{"tank_laser_3", -180, -180, 130, 130, 30}, {"tank_rocket_4", 0, -200, 130, 130},
                            {"tank_ice_3", 180, -180, 130, 130, -30}, {"bullet_rocket", 0, 0, 60, 60},
                            {"boss_tyrant_front_1", 0, 180, 200, 200}, {"explosion", 60, 150, 120, 120}});
    }
}

// The switch only fills in the ground, pieces and captions; a single Compose call at the end
// builds the page. To add a page, put a new case before the default, which now serves index 14 and
// any value without a case.
SceneObject& GuideArt::GuidePage(SceneObject& parent, int index) {
    const std::string name = "goPage" + std::to_string(index + 1);
    std::vector<Piece> pieces;
    std::vector<Caption> captions;
    // The ground for pages that don't choose another; the event, wave, flying monster and boss
    // pages replace it.
    const char* ground = "bg_stage1";
    switch (index) {
        case 0:  // world map
            pieces = {{"worldmap_chapter1", -150, 0, 220, 300}, {"worldmap_chapter2", 150, 0, 220, 300},
                      {"common_icon_arrow_right", 0, 0, 70, 70}, {"common_button_green_square", 0, -170, 200, 70}};
            break;
        case 1:  // fuel
            pieces = {{"common_icon_energy", -100, 30, 170, 170}, {"common_icon_clock", 110, 30, 130, 130}};
            // The captions share their x with the icon above them, so moving an icon means moving
            // its caption too.
            captions = {{"-5", -100, -110, 44}, {"+1 / 12:00", 110, -110, 34}};
            break;
        case 2:  // stage rewards
            pieces = {{"common_icon_chest", 0, 20, 200, 200}, {"common_icon_star", -170, 100, 80, 80},
                      {"common_icon_gold", 170, 100, 80, 80}, {"common_icon_gem", 170, -80, 80, 80}};
            break;
        case 3:  // event map
            ground = "bg_event";
            pieces = {{"common_frame_gate_event", -90, 0, 240, 240}, {"common_icon_trophy", 150, 40, 140, 140},
                      {"common_icon_crown gold", 150, -100, 90, 90}};
            break;
        case 4:  // summoning
            // Four tiles land at -165, -55, 55 and 165, so the tank at -55 stands on the second
            // one.
            Tiles(pieces, 0, 4);
            pieces.push_back({"tank_bow_1", -55, 0, 90, 90});
            pieces.push_back({"common_button_green_square", 0, -160, 220, 70});
            captions = {{"SP", 200, 150, 44}};
            break;
        case 5:  // merging
            // Two tiles land at -55 and 55, exactly where the two equal tanks are placed; the
            // merged one below is drawn larger, 120 against 90.
            Tiles(pieces, 80, 2);
            pieces.push_back({"tank_ice_2", -55, 80, 90, 90});
            pieces.push_back({"tank_ice_2", 55, 80, 90, 90});
            pieces.push_back({"common_icon_arrow_down", 0, -30, 60, 60});
            pieces.push_back({"tank_ice_3", 0, -140, 120, 120});
            break;
        case 6:  // reinforcing
            pieces = {{"tank_poison_3", -120, 0, 140, 140}, {"common_icon_arrow_up", 60, 60, 70, 70},
                      {"common_icon_arrow_up", 130, 60, 70, 70}, {"common_icon_arrow_up", 200, 60, 70, 70}};
            // Centred under the middle one of the three arrows, whose number it spells out.
            captions = {{"x3", 130, -60, 44}};
            break;
        case 7:  // recycling
            pieces = {{"tank_multi_2", -110, 0, 140, 140}, {"common_icon_recycle", 110, 0, 120, 120}};
            captions = {{"+SP", 110, -110, 40}};
            break;
        case 8:  // waves
            ground = "bg_stage2";
            pieces = {{"road_straight", 0, 0, 560, 110}, {"enemy_slime_left_1", -160, 10, 90, 90},
                      {"enemy_beetle_left_2", -40, 10, 90, 90}, {"enemy_slime_left_3", 80, 10, 90, 90},
                      {"common_icon_skull", 210, 130, 80, 80}};
            captions = {{"100", 210, 50, 40}};
            break;
        case 9:  // flying monsters
            ground = "bg_stage3";
            // The bow tank and its bullet share the same turn, so the shot looks fired along the
            // tank's aim; change both together.
            pieces = {{"enemy_bat_front_1", -60, 120, 120, 120}, {"tank_bow_3", 60, -130, 130, 130, -25},
                      {"bullet_bow", 0, 0, 50, 50, -25}};
            break;
        case 10:  // bosses
            ground = "bg_stage4";
            pieces = {{"boss_golemlord_front_1", 0, 60, 230, 230}, {"jelly", -160, -160, 90, 90},
                      {"rock", 0, -170, 90, 90}, {"barrier", 160, -160, 90, 90}};
            break;
        case 11: {  // decks
            const char* kinds[] = {"tank_cannon", "tank_bow", "tank_ice", "tank_multi", "tank_poison", "tank_shield"};
            // The 6 must match the number of kinds listed above. The start of -225 is half of the
            // five steps of 90, which centres the row from -225 to 225; with a different count
            // both numbers change.
            for (int i = 0; i < 6; ++i)
                pieces.push_back({kinds[i], -225.0f + 90.0f * static_cast<float>(i), 0, 84, 84});
            break;
        }
        case 12:  // tank info
            pieces = {{"portrait_rocket", -110, 0, 200, 200}, {"common_icon_info", 110, 60, 90, 90},
                      {"common_icon_sword", 110, -60, 80, 80}};
            break;
        case 13:  // level up
            // Reads from left to right: the tank before, the pieces and gold it costs stacked in
            // the middle, and the upgraded tank drawn a little larger.
            pieces = {{"tank_laser_1", -150, 0, 130, 130}, {"common_icon_piece12", 0, 60, 80, 80},
                      {"common_icon_gold", 0, -60, 80, 80}, {"tank_laser_5", 160, 0, 150, 150}};
            break;
        default:  // pieces and shop
            pieces = {{"common_icon_store_box1", -130, 0, 170, 170}, {"common_icon_piece", 60, 60, 90, 90},
                      {"common_icon_shop", 160, -60, 110, 110}};
            break;
    }
    // Pages without captions pass an empty list, which simply adds no labels.
    return Compose(parent, name, ground, pieces, captions);
}
