/*
 * Builds the inventory popup, its deck and tank lines and the tank characters as finished object
 * trees, and registers a factory for each under a path. BuildInven makes the page and passes
 * Popup_Inven to the area builders, which store pointers to the controls they create in its
 * fields. The repeated parts are not placed on the page: the popup and its slots receive template
 * paths instead, so those strings must match the ones used in Register. Most texts are left empty
 * here, since no tank or player data is read while building.
 */
#include "scenes/InvenTemplates.h"

#include <memory>
#include <string>

#include "core/ConstValue.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "lobby/inven/InvenDeckTank.h"
#include "lobby/inven/InvenDeckTankLine.h"
#include "lobby/inven/InvenTankLine.h"
#include "lobby/inven/Popup_Inven.h"
#include "lobby/inven/TankSlotBase.h"
#include "scenes/PopupKit.h"
#include "scenes/UiFactory.h"
#include "ui/BounceAnimation.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using P = PopupKit;

constexpr Vec2 kInvenScreen{720.0f, 1280.0f};
constexpr Color kPage{0.93f, 0.91f, 0.86f, 1.0f};
constexpr Color kPanel{1.0f, 0.98f, 0.94f, 1.0f};
constexpr Color kPiece{0.30f, 0.62f, 1.0f, 1.0f};
constexpr Color kFull{0.20f, 0.80f, 0.30f, 1.0f};
// Slot widths go with the spacing used in the lines: 160 on a step of 170 leaves gaps of 10 in a
// deck line, and 160 on a step of 168 leaves gaps of 8 in a tank line.
constexpr Vec2 kDeckSlot{160, 140};
constexpr Vec2 kTankSlot{160, 170};

// Depends on the kit's buttons having a child called "Text" that carries a Text component. Neither
// lookup is checked, so pass only buttons built that way.
engine::Text& ButtonText(CustomUI::CommonButton& button) {
    return *button.Owner().FindChild("Text")->GetComponent<engine::Text>();
}

SceneObject& Group(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    SceneObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetSize(size);
    return o;
}

// A vertical list of equal lines inside a clipping scroll view; returns the content object.
SceneObject& LineList(SceneObject& parent, const std::string& viewName, const std::string& contentName, Vec2 position,
                      Vec2 size, Vec2 lineSize) {
    SceneObject& view = Group(parent, viewName, position, size);
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.horizontal = false;
    // The content must be a direct child of the view: BuildDeckArea gets back to the scroll view
    // through the content's parent. It starts at the size of the view, and the one-column grid
    // below stacks the lines added to it.
    SceneObject& content = Group(view, contentName, {0, 0}, size);
    auto& layout = content.AddComponent<engine::GridLayout>();
    layout.cellSize = lineSize;
    layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
    layout.constraintCount = 1;
    layout.childAlignment = engine::Alignment::UpperCenter;
    scroll.SetContent(&content);
    return content;
}

// One tank of the collection; with `info`, the larger slot of the info view with a character root.
TankSlotBase& TankSlot(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, bool info) {
    // Children are created from back to front. goOn and goOff are two bases of the same size at
    // the same place, each with its own button, while the selection frame, picture, check mark and
    // texts belong to the slot itself and so do not disappear when one base is switched off.
    SceneObject& o = Group(parent, name, position, size);
    auto& slot = o.AddComponent<TankSlotBase>();
    SceneObject& on = Group(o, "goOn", {0, 0}, size);
    slot.goOn = &on;
    slot.slot = &P::Button(on, "slot", {0, 8}, {size.x - 10, size.y - 26}, "common_slot_bg");
    SceneObject& off = Group(o, "goOff", {0, 0}, size);
    slot.goOff = &off;
    slot.slot_Off = &P::Button(off, "slot_Off", {0, 8}, {size.x - 10, size.y - 26}, "common_button_darkgray_square");
    slot.goSelect = &P::Picture(o, "goSelect", {0, 8}, {size.x - 2, size.y - 18}, "common_frame_gate").Owner();
    // The picture is a square that leaves room for the level text above and the piece bar below:
    // 170 - 76 = 94 in a tank line, 220 - 76 = 144 in the entry view and 250 - 90 = 160 in the
    // info view.
    const float picture = info ? size.y - 90 : size.y - 76;
    slot.imgTank.emplace_back(&P::Picture(o, "imgTank", {0, 4}, {picture, picture}, "char_0", "CommonCharacters"));
    // The character root has the size and place of the still picture. Slots built without `info`
    // do not get one, so code using it has to allow for that.
    if (info) slot.tsCharRoot = &Group(o, "tsCharRoot", {0, 4}, {picture, picture});
    slot.goDeckIn = &P::Picture(o, "goDeckIn", {size.x * 0.5f - 24, size.y * 0.5f - 24}, {36, 36}, "common_icon_check").Owner();
    SceneObject& levelUp = Group(o, "goLevelUp", {0, size.y * 0.5f - 30}, {size.x - 20, 30});
    slot.goLevelUp = &levelUp;
    slot.textLevel = &P::Label(levelUp, "textLevel", {0, 0}, {size.x - 20, 30}, "", info ? 22 : 20);
    const Vec2 bar{size.x - 24, 22};
    // The normal bar, the full bar and the piece text share one rectangle near the lower edge: for
    // a 170-high slot its centre is at -85 + 14 = -71. The text is created after both bars and is
    // a child of neither, so it stays readable over whichever is shown.
    SceneObject& normal = Group(o, "goNormal", {0, -size.y * 0.5f + 14}, bar);
    slot.goNormal = &normal;
    slot.sliderNormalPiece = &P::Bar(normal, "sliderNormalPiece", {0, 0}, bar, false, kPiece);
    SceneObject& full = Group(o, "goFull", {0, -size.y * 0.5f + 14}, bar);
    slot.goFull = &full;
    P::Picture(full, "Bar", {0, 0}, bar, "common_bar_fill").SetColor(kFull);
    slot.textPiece = &P::Label(o, "textPiece", {0, -size.y * 0.5f + 14}, bar, "", 18, Color::White());
    // Position i in the list holds the path of kind i, from Character_0 to Character_15. Register
    // runs over the same count, so each path listed here has a template.
    for (int i = 0; i < InvenTemplates::kCharacterKinds; ++i)
        slot.goCharList.push_back(InvenTemplates::CHARACTER + std::to_string(i));
    return slot;
}

std::unique_ptr<SceneObject> BuildDeckLine() {
    auto root = SceneObject::Create("DeckLine");
    root->GetTransform().SetSize({520, 150});
    auto& line = root->AddComponent<InvenDeckTankLine>();
    for (int i = 0; i < InvenDeckTankLine::LineItemMax; ++i) {
        // The offset centres the line on index 1: positions 0, 1 and 2 land at x -170, 0 and 170,
        // which with slots 160 wide fits the line's 520. A different LineItemMax would need
        // another offset and width.
        SceneObject& o = Group(*root, "deck" + std::to_string(i), {(i - 1) * 170.0f, 0}, kDeckSlot);
        auto& position = o.AddComponent<InvenDeckTank>();
        position.slot = &P::Button(o, "slot", {0, 0}, kDeckSlot, "common_slot_bg");
        // The background is the image on the button's own object, so changing it changes the face
        // of the button; no separate picture is made for it.
        position.tankBG = position.slot->Owner().GetComponent<engine::Image>();
        position.tankImg = &P::Picture(o, "tankImg", {0, 8}, {100, 100}, "char_0", "CommonCharacters");
        SceneObject& level = Group(o, "goLevel", {0, -52}, {150, 30});
        position.goLevel = &level;
        position.textLevel = &P::Label(level, "textLevel", {0, 0}, {150, 30}, "", 22);
        line.deck[static_cast<std::size_t>(i)] = &position;
    }
    return root;
}

std::unique_ptr<SceneObject> BuildTankLine() {
    auto root = SceneObject::Create("TankLine");
    root->GetTransform().SetSize({680, 180});
    auto& line = root->AddComponent<InvenTankLine>();
    // Centred for four tanks: indices 0 to 3 land at x -252, -84, 84 and 252. The outer slots end
    // at 332, just inside the half width of 340.
    for (int i = 0; i < InvenTankLine::LineTankMax; ++i)
        line.tank[static_cast<std::size_t>(i)] =
            &TankSlot(*root, "tank" + std::to_string(i), {(i - 1.5f) * 168.0f, 0}, kTankSlot, false);
    return root;
}

// The tank kind's character, hopping gently in the info view.
std::unique_ptr<SceneObject> BuildCharacter(int kind) {
    auto root = SceneObject::Create("Character_" + std::to_string(kind));
    root->GetTransform().SetSize({150, 150});
    auto& picture = root->AddComponent<engine::Image>(engine::AtlasSprite{"CommonCharacters", "char_" + std::to_string(kind)});
    // The character is laid over a slot, so its picture must not catch the presses meant for the
    // button underneath.
    picture.raycastTarget = false;
    auto& hop = root->AddComponent<BounceAnimation>();
    hop.type = 1;
    hop.moveY = 8.0f;
    hop.rePlayTime = 1.6f;
    return root;
}

void BuildDeckArea(SceneObject& page, Popup_Inven& popup) {
    SceneObject& tabs = Group(page, "deckTabs", {-30, 470}, {500, 70});
    auto& group = tabs.AddComponent<engine::ToggleGroup>();
    // Tabs are centred for five decks: (i - 2) * 100 gives x -200 to 200. The index passed to the
    // popup counts from 0, while the number printed on the tab is i + 1.
    for (int i = 0; i < ConstValue::INVEN_DECK_MAX; ++i) {
        engine::Image& face = UiFactory::Panel(tabs, "deckTab" + std::to_string(i), {(i - 2) * 100.0f, 0}, {90, 64},
                                               "common_button_gray_square");
        face.SetSprite({P::kCommon, "common_button_gray_square"});
        engine::Image& on = P::Picture(face.Owner(), "On", {0, 0}, {90, 64}, "common_button_blue_square");
        P::Label(face.Owner(), "Text", {0, 0}, {90, 64}, std::to_string(i + 1), 32, Color::White());
        auto& toggle = face.Owner().AddComponent<engine::Toggle>();
        toggle.SetCheckmark(&on.Owner());
        toggle.SetGroup(&group);
        // Selecting the first tab must not notify anyone: the popup is still being put together at
        // this point, and fields such as tsDeck are filled further down.
        toggle.SetIsOnWithoutNotify(i == 0);
        toggle.onValueChanged.AddListener([&popup, i](bool isOn) {
            // A change of tab is reported by the toggle that goes off as well as by the one that
            // goes on, so the test lets just the newly chosen deck through.
            if (isOn) popup.OnButtonDown_DeckTab(i);
        });
        popup.deckTab.emplace_back(&toggle);
    }
    // Narrower than the page: the lobby's side buttons stand to the right of it.
    UiFactory::Panel(page, "deckBG", {-30, 290}, {540, 310}, "common_panel").SetSprite({P::kCommon, "common_panel"});
    popup.tsDeck = &LineList(page, "srDeck", "tsDeck", {-30, 290}, {520, 300}, {520, 150});
    popup.srDeck = popup.tsDeck->Parent();
    popup.deckLineBase = InvenTemplates::DECK_LINE;
}

void BuildEntryView(SceneObject& page, Popup_Inven& popup) {
    // Takes the same rectangle as goTankList and goTankInfo, so the three are alternatives for one
    // place. None of them is hidden by these builders; the code that shows one has to hide the
    // others.
    SceneObject& view = Group(page, "goEntryTank", {0, -170}, {680, 600});
    popup.goEntryTank = &view;
    P::Localized(view, "Title", {0, 230}, {640, 60}, E_LocalizeKey::ChangeTank, 30);
    popup.tank_entryTank = &TankSlot(view, "tank_entryTank", {0, 40}, {200, 220}, false);
    popup.cancel_entryTank = &P::TextButton(view, "cancel_entryTank", {0, -200}, {240, 90}, "btn_gray", E_LocalizeKey::cancel);
}

// One "name: value" line of the info view's stats.
engine::Text& Stat(SceneObject& parent, const std::string& name, float y, E_LocalizeKey key) {
    // The title's name is the value's name plus "_Title". BuildInfoView finds titles by that
    // suffix when it moves the lines, so the two places must change together.
    P::Localized(parent, name + "_Title", {-100, y}, {180, 36}, key, 24, P::kSoftInk);
    return P::Label(parent, name, {60, y}, {160, 36}, "", 24);
}

void BuildInfoView(SceneObject& page, Popup_Inven& popup) {
    engine::Image& panel = UiFactory::Panel(page, "goTankInfo", {0, -170}, {680, 600}, "common_panel", kPanel);
    panel.SetSprite({P::kCommon, "common_panel"});
    SceneObject& view = panel.Owner();
    popup.goTankInfo = &view;
    popup.close_tankinfo = &P::CloseButton(view, "close_tankinfo");
    popup.tank_tankinfo = &TankSlot(view, "tank_tankinfo", {-200, 150}, {220, 250}, true);
    // Sits at the left end of the slot's piece bar. The slot is centred at (-200, 150) and 250
    // high, which puts its bar at y 150 - 125 + 14 = 39 and the bar's left end at x -298.
    popup.img_tankPiece = &P::Picture(view, "img_tankPiece", {-308, 39}, {40, 40}, "common_icon_piece00");
    popup.text_name = &P::Label(view, "text_name", {110, 250}, {380, 40}, "", 26);
    popup.text_Skillname = &P::Label(view, "text_Skillname", {110, 200}, {380, 40}, "", 26, Color{0.85f, 0.45f, 0.10f, 1});
    popup.text_Skill = &P::Label(view, "text_Skill", {110, 130}, {400, 90}, "", 21);
    popup.text_Target = &Stat(view, "text_Target", 60, E_LocalizeKey::Target);
    popup.text_attack = &Stat(view, "text_attack", 22, E_LocalizeKey::Damage);
    popup.text_splash = &Stat(view, "text_splash", -16, E_LocalizeKey::DamageRange);
    popup.text_range = &Stat(view, "text_range", -54, E_LocalizeKey::Range);
    popup.text_speed = &Stat(view, "text_speed", -92, E_LocalizeKey::Speed);
    // Stat lays its pair out around the middle of the view, where the tank slot would be in the
    // way. This loop moves both halves right by 170: titles from x -100 to 70, values from 60 to
    // 230. A new stat line has to be added to this list too, or it stays behind.
    for (SceneObject* stats : {&popup.text_Target->Owner(), &popup.text_attack->Owner(), &popup.text_splash->Owner(),
                               &popup.text_range->Owner(), &popup.text_speed->Owner()}) {
        stats->GetTransform().SetLocalPosition(stats->GetTransform().LocalPosition() + engine::Vec3{170, 0, 0});
        if (SceneObject* title = view.FindChild(stats->Name() + "_Title"))
            title->GetTransform().SetLocalPosition(title->GetTransform().LocalPosition() + engine::Vec3{170, 0, 0});
    }
    popup.text_desc = &P::Label(view, "text_desc", {0, -165}, {620, 90}, "", 20, P::kSoftInk);

    // The price button, the Max label and the dark price panel lie on exactly the same spot, one
    // for each state of the upgrade. The deck button and its dark counterpart further down are
    // paired in the same way.
    popup.levelUp = &P::Button(view, "levelUp", {-150, -250}, {260, 84}, "btn_blue", 28);
    popup.text_levelUpPrice = &ButtonText(*popup.levelUp);
    // Moves the price to the right to make room for the coin at x -90.
    popup.text_levelUpPrice->GetTransform().SetLocalPosition({20, 0, 0});
    P::Picture(popup.levelUp->Owner(), "Gold", {-90, 0}, {44, 44}, "common_icon_gold");
    popup.golevelUpMax = &P::Localized(view, "golevelUpMax", {-150, -250}, {260, 84}, E_LocalizeKey::Max, 32).Owner();
    engine::Image& levelOff = P::Picture(view, "golevelUp_Off", {-150, -250}, {260, 84}, "common_button_darkgray_square");
    popup.golevelUp_Off = &levelOff.Owner();
    popup.text_levelUpPrice_Off = &P::Label(levelOff.Owner(), "text_levelUpPrice_Off", {0, 0}, {260, 84}, "", 28, Color::White());
    popup.deckInOut = &P::Button(view, "deckInOut", {150, -250}, {260, 84}, "btn_red", 28);
    popup.text_deckInOut = &ButtonText(*popup.deckInOut);
    engine::Image& deckOff = P::Picture(view, "goDeckInOut_Off", {150, -250}, {260, 84}, "common_button_darkgray_square");
    popup.goDeckInOut_Off = &deckOff.Owner();
    popup.text_deckInOut_Off = &P::Label(deckOff.Owner(), "text_deckInOut_Off", {0, 0}, {260, 84}, "", 28, Color::White());

    // The character says its line from under the slot, leaning left or right.
    engine::Image& left = P::Picture(view, "goLTalk", {-215, -50}, {240, 76}, "common_message_box");
    // The two speech boxes are 30 units apart and 240 wide, so they overlap almost completely and
    // are meant to be shown one at a time.
    popup.goLTalk = &left.Owner();
    popup.textLTalk = &P::Label(left.Owner(), "textLTalk", {0, 0}, {224, 66}, "", 18);
    engine::Image& right = P::Picture(view, "goRTalk", {-185, -50}, {240, 76}, "common_message_box");
    popup.goRTalk = &right.Owner();
    popup.textRTalk = &P::Label(right.Owner(), "textRTalk", {0, 0}, {224, 66}, "", 18);
}

void BuildLevelUpView(SceneObject& page, Popup_Inven& popup) {
    // The dimmed backdrop is itself the root of this view, so switching goLevelUP on or off takes
    // the panel and the effect with it.
    engine::Image& dim = UiFactory::Panel(page, "goLevelUP", {0, 0}, kInvenScreen, "common_dim", Color{0, 0, 0, 0.6f});
    SceneObject& view = dim.Owner();
    popup.goLevelUP = &view;
    engine::Image& panel = UiFactory::Panel(view, "Panel", {0, 40}, {600, 720}, "common_panel", kPanel);
    panel.SetSprite({P::kCommon, "common_panel"});
    SceneObject& box = panel.Owner();
    SceneObject& burst = Group(box, "effect_levelUp", {0, 200}, {10, 10});
    auto& particles = burst.AddComponent<engine::ParticleSystem>();
    // The burst waits to be started through effect_levelUp. At 80 particles a second, 0.6 seconds
    // of emission gives about 48 of them, and each travels up to 220 * 0.8 = 176 units if nothing
    // slows it.
    particles.playOnAwake = false;
    particles.duration = 0.6f;
    particles.emissionRate = 80.0f;
    particles.startLifetime = 0.8f;
    particles.startSpeed = 220.0f;
    particles.startSize = 12.0f;
    particles.startColor = Color{1.0f, 0.85f, 0.25f, 1.0f};
    popup.effect_levelUp = &particles;
    popup.text_tankName = &P::Label(box, "text_tankName", {0, 310}, {520, 50}, "", 34);
    popup.img_Tank = &P::Picture(box, "img_Tank", {0, 170}, {200, 200}, "char_0", "CommonCharacters");
    popup.slider_piece = &P::Bar(box, "slider_piece", {0, 40}, {360, 30}, false, kPiece);
    popup.text_piece = &P::Label(popup.slider_piece->Owner(), "text_piece", {0, 0}, {360, 30}, "", 20, Color::White());
    popup.text_beforeLevel = &P::Label(box, "text_beforeLevel", {-120, -20}, {160, 44}, "", 30, P::kSoftInk);
    P::Label(box, "Arrow", {0, -20}, {60, 44}, ">>", 30);
    popup.text_curLevel = &P::Label(box, "text_curLevel", {120, -20}, {160, 44}, "", 30, Color{0.07f, 0.82f, 0.18f, 1});
    SceneObject& skill = Group(box, "goLevelupSkill", {0, -110}, {540, 100});
    popup.goLevelupSkill = &skill;
    popup.text_levelupSkillName = &P::Label(skill, "text_levelupSkillName", {0, 26}, {540, 40}, "", 26);
    popup.text_levelupSkillInfo = &P::Label(skill, "text_levelupSkillInfo", {0, -18}, {540, 44}, "", 22);
    SceneObject& attack = Group(box, "goLevelupAttack", {0, -200}, {540, 50});
    popup.goLevelupAttack = &attack;
    P::Localized(attack, "Title", {-170, 0}, {180, 44}, E_LocalizeKey::Damage, 24, P::kSoftInk);
    popup.text_levelupAttackInfo = &P::Label(attack, "text_levelupAttackInfo", {80, 0}, {320, 44}, "", 24);
    popup.confirm_LevelUp = &P::TextButton(box, "confirm_LevelUp", {0, -300}, {240, 90}, "btn_blue", E_LocalizeKey::Confirm);
}

std::unique_ptr<SceneObject> BuildInven() {
    auto root = P::Root("Popup_Inven");
    auto& popup = root->AddComponent<Popup_Inven>();
    popup.EnableDuplicate = false;
    // Creation order is drawing order: the page background goes first, the three alternative views
    // follow, and the level-up view comes last so that it covers them.
    UiFactory::Panel(*root, "Bg", {0, 0}, kInvenScreen, "common_panel", kPage);
    BuildDeckArea(*root, popup);
    SceneObject& list = Group(*root, "goTankList", {0, -170}, {680, 600});
    popup.goTankList = &list;
    popup.tsTank = &LineList(list, "srTank", "tsTank", {0, 0}, {680, 600}, {680, 180});
    popup.tankLineBase = InvenTemplates::TANK_LINE;
    BuildEntryView(*root, popup);
    BuildInfoView(*root, popup);
    BuildLevelUpView(*root, popup);
    return root;
}

}  // namespace

void InvenTemplates::Register(engine::Resources& resources) {
    resources.RegisterTemplate(PopupController::TemplatePath(E_POPUP::Inven), BuildInven);
    resources.RegisterTemplate(DECK_LINE, BuildDeckLine);
    resources.RegisterTemplate(TANK_LINE, BuildTankLine);
    // The factory captures i by value because it runs long after this loop has ended; kind 3, for
    // example, is registered as Character_3 and builds char_3.
    for (int i = 0; i < kCharacterKinds; ++i)
        resources.RegisterTemplate(CHARACTER + std::to_string(i), [i] { return BuildCharacter(i); });
}
