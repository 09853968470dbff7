/*
 * Supplies the four battle popups as builder functions, each registered under its popup's template
 * path. A builder makes a new object tree on every call and hands its ownership to the caller: a
 * root, a context panel with the widgets, and the popup component on the root. Pause receives
 * pointers to its widgets, while the other three get none and leave child names as the link. Where
 * a handler is bound here, it holds a Ref to the popup and checks it before calling.
 */
#include "scenes/BattlePopupTemplates.h"

#include <memory>
#include <string>

#include "battle/popups/Popup_Continue.h"
#include "battle/popups/Popup_Levelup.h"
#include "battle/popups/Popup_Pause.h"
#include "battle/popups/Popup_Result.h"
#include "battle/popups/RewardItem_Horizontal.h"
#include "ui/StageRewardItem.h"
#include "data/LocalizeKey.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/PopupKit.h"
#include "scenes/UiFactory.h"
#include "core/ConstValue.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Needed where a picture is made with UiFactory::Panel, which is given only a sprite name; the
// atlas is then set by hand.
constexpr const char* kBattleCommon = "CommonUIAtlas";
constexpr Vec2 kBattleScreen{720.0f, 1280.0f};
constexpr Color kInk{0.22f, 0.20f, 0.26f, 1.0f};
constexpr Color kSoftInk{0.45f, 0.43f, 0.50f, 1.0f};
constexpr Color kVolume{0.23f, 0.55f, 1.0f, 1.0f};
constexpr Color kBattleExp{0.98f, 0.76f, 0.20f, 1.0f};

void LabelKey(CustomUI::CommonButton& button, E_LocalizeKey key) {
    // The button must have a "Text" child, as the result of the search is used unchecked. The key
    // goes on that child, next to the text it is for.
    button.Owner().FindChild("Text")->AddComponent<LocalizeKey>().key = key;
}

// One sound row: a mute switch showing an "on" or an "off" picture, and the volume slider.
struct BattleSoundRow {
    // References to objects owned by the popup's tree, so a row is only a short-lived bundle and
    // must not be used after the tree is gone.
    engine::Toggle& toggle;
    SceneObject& on;
    SceneObject& off;
    engine::Slider& slider;
};

BattleSoundRow MakeSoundRow(SceneObject& context, const std::string& name, const std::string& sliderName, float y,
                      const char* onIcon, const char* offIcon) {
    // The name is a prefix: "BGM" gives "BGM_Toggle", "BGM_On" and "BGM_Off". The slider's name
    // does not follow that pattern and is passed separately. The switch ends at x = -152 and the
    // slider begins at -110.
    engine::Image& face = UiFactory::Panel(context, name + "_Toggle", {-200, y}, {96, 96}, "common_button_blue_circle");
    face.SetSprite({kBattleCommon, "common_button_blue_circle"});
    auto& toggle = face.Owner().AddComponent<engine::Toggle>();
    SceneObject& on = PopupKit::Picture(face.Owner(), name + "_On", {0, 0}, {60, 60}, onIcon).Owner();
    SceneObject& off = PopupKit::Picture(face.Owner(), name + "_Off", {0, 0}, {60, 60}, offIcon).Owner();
    // Both pictures share one place on the switch, so only one may be active; a new row starts
    // with the "on" picture.
    off.SetActive(false);
    engine::Slider& slider = PopupKit::Bar(context, sliderName, {60, y}, {340, 28}, true, kVolume);
    return {toggle, on, off, slider};
}

// The switch and the slider of a row call the pause popup's handlers, as the popup's data binds them.
void BindSoundRow(BattleSoundRow& row, engine::Ref<Popup_Pause> popup, void (Popup_Pause::*onMute)(bool),
                  void (Popup_Pause::*onVolume)()) {
    // The popup reference and the handler are captured by value, but not the row, which is a local
    // of the builder and gone by the time a player touches the switch. If the popup is gone too,
    // the call is skipped.
    row.toggle.onValueChanged.AddListener([popup, onMute](bool muted) {
        if (popup) (popup.Get()->*onMute)(muted);
    });
    // The slider's new value is dropped, since the handler takes no argument; it has to read the
    // volume from the popup's own slider pointer.
    row.slider.onValueChanged.AddListener([popup, onVolume](float) {
        if (popup) (popup.Get()->*onVolume)();
    });
}

std::unique_ptr<SceneObject> BuildPause() {
    auto root = PopupKit::Root("Popup_Pause");
    SceneObject& context = PopupKit::Context(*root, {0, 40}, {600, 700});
    PopupKit::Localized(context, "Title", {0, 270}, {440, 70}, E_LocalizeKey::pause, 44);

    // The component comes before the sound rows because their handlers need a reference to it.
    auto& popup = root->AddComponent<Popup_Pause>();
    popup.EnableDuplicate = false;
    popup.close = &PopupKit::CloseButton(context);
    // Renamed after creation, so a search by name must use "close" in this popup.
    popup.close->Owner().SetName("close");
    engine::Ref<Popup_Pause> self(&popup);

    BattleSoundRow music = MakeSoundRow(context, "BGM", "sliderBGM", 110, "common_icon_music", "common_icon_mute");
    // The row's members are references, so these addresses are those of the widgets in the tree
    // and stay valid after the row itself is gone.
    popup.BGM_On = &music.on;
    popup.BGM_Off = &music.off;
    popup.toggleBGM = &music.toggle;
    popup.sliderBGM = &music.slider;
    BindSoundRow(music, self, &Popup_Pause::OnClickBgmMute, &Popup_Pause::OnChangeBgmVolume);

    BattleSoundRow effects = MakeSoundRow(context, "effect", "sliderEffect", -30, "common_icon_sound", "common_icon_soundoff");
    popup.effect_On = &effects.on;
    popup.effect_Off = &effects.off;
    popup.toggleEffect = &effects.toggle;
    popup.sliderEffect = &effects.slider;
    BindSoundRow(effects, self, &Popup_Pause::OnClickEffectMute, &Popup_Pause::OnChangeEffectVolume);

    CustomUI::CommonButton& home = PopupKit::Button(context, "home", {-130, -220}, {200, 110}, "common_button_red_square");
    PopupKit::Picture(home.Owner(), "icon", {0, 0}, {64, 64}, "common_icon_home");
    CustomUI::CommonButton& play = PopupKit::Button(context, "play", {130, -220}, {200, 110}, "common_button_green_square");
    PopupKit::Picture(play.Owner(), "icon", {0, 0}, {64, 64}, "common_icon_play");
    // The two buttons are only handed over; unlike the sound rows, they get no handler here.
    popup.home = &home;
    popup.play = &play;
    return root;
}

// A price or reward line inside a button: an icon and a number.
void IconAmount(SceneObject& parent, const char* icon, const std::string& amount, int fontSize = 34) {
    // The children are always named "icon" and "Amount", so they have to be looked up from their
    // own button: the continue popup has several of each.
    PopupKit::Picture(parent, "icon", {-60, 0}, {56, 56}, icon);
    PopupKit::Label(parent, "Amount", {30, 0}, {130, 60}, amount, fontSize, Color::White());
}

std::unique_ptr<SceneObject> BuildContinue() {
    auto root = PopupKit::Root("Popup_Continue");
    SceneObject& context = PopupKit::Context(*root, {0, 40}, {600, 680});
    PopupKit::Localized(context, "Title", {0, 260}, {440, 70}, E_LocalizeKey::Continue, 44);
    PopupKit::CloseButton(context);

    SceneObject& clock = PopupKit::Picture(context, "image", {0, 70}, {220, 220}, "common_button_blue_circle").Owner();
    // The first number shown comes from the same constant as the waiting time, so the text is
    // right before any tick changes it.
    PopupKit::Label(clock, "CountDown", {0, 0}, {220, 200}, std::to_string(ConstValue::WAITCOUNTDOWN), 110, Color::White());

    SceneObject& buttons = context.CreateChild("BottomButtons");
    buttons.GetTransform().SetLocalPosition({0, -200, 0});
    buttons.GetTransform().SetSize({560, 120});
    CustomUI::CommonButton& gem = PopupKit::Button(buttons, "RedGemButton", {-140, 0}, {240, 110}, "common_button_green_square");
    // The usable button and its greyed copy both print CONTINUE_REDGEM, so the price cannot differ
    // between them.
    IconAmount(gem.Owner(), "common_icon_gem", std::to_string(ConstValue::CONTINUE_REDGEM));
    // The greyed copy in the same place when gems are short; it takes the press and does nothing.
    engine::Image& blocked = UiFactory::Panel(buttons, "BlockRedGemButton", {-140, 0}, {240, 110}, "");
    blocked.SetSprite({kBattleCommon, CustomUI::CommonButton::kOffSprite});
    IconAmount(blocked.Owner(), "common_icon_gem", std::to_string(ConstValue::CONTINUE_REDGEM));
    // Starts hidden. The two lie on exactly the same rectangle, so whoever shows one must hide the
    // other.
    blocked.Owner().SetActive(false);
    CustomUI::CommonButton& ads = PopupKit::Button(buttons, "AdvButton", {140, 0}, {240, 110}, "common_button_blue_square");
    PopupKit::Picture(ads.Owner(), "icon", {-60, 0}, {56, 56}, "common_icon_video");
    // Named "Amount" like the price labels, but it holds a localized word instead of a number.
    PopupKit::Localized(ads.Owner(), "Amount", {30, 0}, {130, 60}, E_LocalizeKey::Free, 30, Color::White());

    // The component is added after the whole tree stands, so its children exist from the start.
    root->AddComponent<Popup_Continue>().EnableDuplicate = false;
    return root;
}

// One reward slot of the result: a frame with the icon, its count, a "nothing" mark and a check.
StageRewardItem& RewardSlot(SceneObject& grid, int number, float x) {
    engine::Image& frame = UiFactory::Panel(grid, "rewarditem_" + std::to_string(number), {x, 0}, {104, 124}, "common_slot_bg");
    frame.SetSprite({kBattleCommon, "common_slot_bg"});
    // The frame is only for show and lets presses through.
    frame.raycastTarget = false;
    return PopupKit::RewardSlot(frame.Owner());
}

std::unique_ptr<SceneObject> BuildResult() {
    auto root = PopupKit::Root("Popup_Result");
    SceneObject& context = PopupKit::Context(*root, {0, 0}, {660, 1040});
    PopupKit::CloseButton(context);

    // A dark banner: the gold of victory and the red of defeat both read on it.
    engine::Image& banner = PopupKit::Picture(context, "TitleBG", {0, 420}, {520, 110}, "common_banner");
    banner.SetColor(Color{0.16f, 0.2f, 0.32f, 1});
    SceneObject& title = banner.Owner();
    // "Success" and "Fail" fill the same rectangle and are alternatives. Both are created here and
    // the choice is left to the time the result is known.
    PopupKit::Localized(title, "Success", {0, 0}, {500, 100}, E_LocalizeKey::StageClear, 56, Color{0.98f, 0.80f, 0.22f, 1.0f});
    PopupKit::Localized(title, "Fail", {0, 0}, {500, 100}, E_LocalizeKey::gameover, 56, Color{0.86f, 0.30f, 0.28f, 1.0f});
    // The chapter, wave and date lines start empty because their contents depend on the battle
    // that has just ended.
    PopupKit::Label(context, "ChapterText", {0, 330}, {560, 56}, "", 38);
    PopupKit::Label(context, "WaveText", {0, 280}, {560, 44}, "", 30);
    PopupKit::Label(context, "UserIndate", {0, 236}, {560, 34}, "", 22, kSoftInk);

    SceneObject& level = context.CreateChild("Level_Info");
    level.GetTransform().SetLocalPosition({0, 130, 0});
    level.GetTransform().SetSize({580, 100});
    SceneObject& levelbg = PopupKit::Picture(level, "levelbg", {-230, 0}, {96, 96}, "common_icon_star").Owner();
    PopupKit::Label(levelbg, "level", {0, 0}, {96, 96}, "1", 36, Color::White());
    PopupKit::Bar(level, "expSlider", {50, 12}, {420, 28}, false, kBattleExp);
    PopupKit::Label(level, "expValue", {50, -30}, {420, 36}, "", 24);

    SceneObject& reward = context.CreateChild("Reward");
    reward.GetTransform().SetLocalPosition({0, -110, 0});
    reward.GetTransform().SetSize({620, 220});
    PopupKit::Localized(reward, "Title", {0, 90}, {400, 40}, E_LocalizeKey::Reward, 30);
    SceneObject& grid = reward.CreateChild("grid");
    grid.GetTransform().SetLocalPosition({0, -20, 0});
    grid.GetTransform().SetSize({600, 130});
    // Slots are numbered from 1, so the position uses i - 1: slot 1 is at -240, slot 2 at -120. At
    // 104 wide they leave gaps of 16, and five would run from -292 to 292 within the 600 wide
    // grid.
    for (int i = 1; i <= Popup_Result::REWARD_ITEM_MAX; ++i) RewardSlot(grid, i, -240.0f + 120.0f * static_cast<float>(i - 1));

    SceneObject& buttons = context.CreateChild("BottomButtons");
    buttons.GetTransform().SetLocalPosition({0, -380, 0});
    buttons.GetTransform().SetSize({620, 120});
    // Three buttons of 190 at steps of 205 leave gaps of 15 and cover -300 to 300 of the 620 wide
    // row. Their captions come from localization keys, so no text is passed.
    LabelKey(PopupKit::Button(buttons, "claim", {-205, 0}, {190, 100}, "common_button_blue_square", 32), E_LocalizeKey::claim);
    CustomUI::CommonButton& twice = PopupKit::Button(buttons, "claim_twice", {0, 0}, {190, 100}, "common_button_yellow_square", 30);
    LabelKey(twice, E_LocalizeKey::claim_twotimes);
    PopupKit::Picture(twice.Owner(), "icon", {-70, 34}, {40, 40}, "common_icon_video");
    CustomUI::CommonButton& retry = PopupKit::Button(buttons, "retry", {205, 0}, {190, 100}, "common_button_green_square", 30);
    LabelKey(retry, E_LocalizeKey::tryagain);

    auto& popup = root->AddComponent<Popup_Result>();
    popup.EnableDuplicate = false;
    engine::Ref<Popup_Result> self(&popup);
    // Only retry is bound in this builder, and only now, because the handler needs the popup
    // component made just above. The check makes a press do nothing once the popup is gone.
    retry.InitButton([self] {
        if (self) self->OnButtonDown_Again();
    });
    return root;
}

std::unique_ptr<SceneObject> BuildLevelup() {
    auto root = PopupKit::Root("Popup_Levelup");
    SceneObject& context = PopupKit::Context(*root, {0, 40}, {560, 620});
    PopupKit::Localized(context, "Title", {0, 240}, {400, 70}, E_LocalizeKey::LevelUp, 46);
    PopupKit::CloseButton(context);
    SceneObject& badge = PopupKit::Picture(context, "levelBG", {0, 90}, {170, 170}, "common_icon_star").Owner();
    // Empty until the popup writes the new level; the label belongs to the star, so it moves with
    // it.
    PopupKit::Label(badge, "level", {0, 0}, {170, 170}, "", 64, Color::White());

    SceneObject& grid = context.CreateChild("RewardItemGrid");
    grid.GetTransform().SetLocalPosition({0, -140, 0});
    grid.GetTransform().SetSize({400, 200});
    for (int i = 0; i < 2; ++i) {
        SceneObject& line = grid.CreateChild("RewardItem_" + std::to_string(i));
        line.GetTransform().SetLocalPosition({0, 45.0f - 90.0f * static_cast<float>(i), 0});
        line.GetTransform().SetSize({360, 80});
        // The names come from RewardItem_Horizontal's constants, so the component and this tree
        // cannot drift apart. The gold icon is only the picture a line starts with.
        PopupKit::Picture(line, RewardItem_Horizontal::kIconName, {-100, 0}, {64, 64}, "common_icon_gold");
        PopupKit::Label(line, RewardItem_Horizontal::kAmountName, {40, 0}, {220, 64}, "", 40);
        // Added once the icon and the amount exist under the line.
        line.AddComponent<RewardItem_Horizontal>();
    }

    root->AddComponent<Popup_Levelup>().EnableDuplicate = false;
    return root;
}

}  // namespace

void RegisterBattlePopupTemplates(engine::Resources& resources) {
    // The builders are passed as functions and not run here. The paths come from TemplatePath, so
    // a popup is registered under the path the controller gives for its E_POPUP value; a new popup
    // needs its own line.
    resources.RegisterTemplate(PopupController::TemplatePath(E_POPUP::Pause), BuildPause);
    resources.RegisterTemplate(PopupController::TemplatePath(E_POPUP::Continue), BuildContinue);
    resources.RegisterTemplate(PopupController::TemplatePath(E_POPUP::Result), BuildResult);
    resources.RegisterTemplate(PopupController::TemplatePath(E_POPUP::Levelup), BuildLevelup);
}
