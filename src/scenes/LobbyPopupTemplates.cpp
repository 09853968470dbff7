/*
 * Builds the lobby's dialogs and pages (options, user info, notices, cartoon, guide, event map,
 * rewards, ranking) as object trees and registers a factory for each. A builder makes the root,
 * adds the popup's component to it, then creates the controls and stores pointers to them in the
 * component's public fields. Some controls get their handler here, through Call or a small lambda;
 * others, such as the close buttons, are only handed over by pointer. RegisterLobbyPopupTemplates
 * must run before a popup is asked for by its path.
 */
#include "scenes/LobbyPopupTemplates.h"

#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "lobby/Popup_DeleteNotice.h"
#include "lobby/Popup_EventReward.h"
#include "lobby/Popup_Eventmap.h"
#include "lobby/Popup_Intro.h"
#include "lobby/Popup_NoticeReward.h"
#include "lobby/Popup_Option.h"
#include "lobby/Popup_Ranking.h"
#include "lobby/Popup_RankingGuide.h"
#include "lobby/Popup_Tutorial.h"
#include "lobby/Popup_UserInfo.h"
#include "lobby/RankingItem.h"
#include "online/Popup_Notice.h"
#include "scenes/GuideArt.h"
#include "scenes/PopupKit.h"
#include "scenes/UiFactory.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using K = PopupKit;

namespace {

// Used twice, as the path the row is registered under and as the template path given to
// Popup_Ranking, so both go through this constant.
constexpr const char* kRankingRow = "Prefabs/Popup/RankingItem";
// Registered with the common reward popup, whose slots the notice reward shares.
constexpr const char* kRewardSlot = "Prefabs/Popup/RewardSlot";
constexpr Color kBlue{0.23f, 0.55f, 1.0f, 1.0f};
constexpr Color kLobbyExp{0.98f, 0.76f, 0.20f, 1.0f};

// Puts the popup component on the root object and returns it, so that the builder can fill its
// fields. The reference stays valid when the builder returns the root, because only the ownership
// of the object moves.
template <typename P>
P& Popup(SceneObject& root) {
    auto& popup = root.AddComponent<P>();
    popup.EnableDuplicate = false;
    return popup;
}

// A handler of the popup, run by a control of its template.
template <typename P>
std::function<void()> Call(P& popup, void (P::*handler)()) {
    // The Ref is tested at the moment of the call, so a control that fires when the popup is gone
    // does nothing. Get is needed because C++ does not route ->* through a smart pointer's
    // operator->. It suits handlers without parameters; events that carry a value wrap the result
    // in a lambda that drops it.
    return [self = engine::Ref<P>(&popup), handler] {
        if (self) (self.Get()->*handler)();
    };
}

// ---- options ----

struct LobbySoundRow {
    // Plain pointers to what SoundLine created. The objects belong to the popup's tree;
    // BuildOption copies the pointers into the popup and then drops this struct.
    engine::Slider* slider;
    SceneObject* on;
    SceneObject* off;
};

LobbySoundRow SoundLine(SceneObject& group, const std::string& name, float y, const char* onIcon, const char* offIcon,
                   Popup_Option& popup, void (Popup_Option::*onMute)(bool), void (Popup_Option::*onVolume)()) {
    // Starts with null pointers; the switch supplies the on and off pictures, and the slider is
    // set below. Switch and bar share one y, so a row is moved by changing a single number.
    LobbySoundRow row{};
    engine::Toggle& toggle = K::Switch(group, name + "_Mute", {-210, y}, row.on, row.off, onIcon, offIcon);
    toggle.onValueChanged.AddListener([self = engine::Ref<Popup_Option>(&popup), onMute](bool muted) {
        if (self) (self.Get()->*onMute)(muted);
    });
    row.slider = &K::Bar(group, name, {50, y}, {340, 28}, true, kBlue);
    // The new volume is not passed on, because the handlers take no argument: they have to get it
    // from the slider that BuildOption stores in the popup.
    row.slider->onValueChanged.AddListener([self = engine::Ref<Popup_Option>(&popup), onVolume](float) {
        if (self) (self.Get()->*onVolume)();
    });
    return row;
}

engine::Slider& PictureLine(SceneObject& group, const std::string& name, float y, E_LocalizeKey label,
                            Popup_Option& popup, void (Popup_Option::*onChange)(), void (Popup_Option::*onReset)()) {
    K::Localized(group, name + "_Label", {-210, y}, {140, 40}, label, 26);
    engine::Slider& slider = K::Bar(group, name, {20, y}, {260, 28}, true, kBlue);
    // Both the bar and the Default button work through Call, but the bar reports a float that the
    // handler does not take, hence the extra lambda.
    slider.onValueChanged.AddListener([f = Call(popup, onChange)](float) { f(); });
    K::TextButton(group, name + "_Base", {225, y}, {110, 56}, "common_button_gray_square", E_LocalizeKey::Default, 22)
        .InitButton(Call(popup, onReset));
    return slider;
}

void DeveloperPanel(SceneObject& context, Popup_Option& popup) {
    SceneObject& panel = UiFactory::Panel(context, "DeveloperPanel", {0, -420}, {560, 150}, "common_panel",
                                          Color{1, 0.9f, 0.8f, 1}).Owner();
    // The position in this list is the number passed to Onclick_DebugButton, so reordering the
    // labels would make them name the wrong action. The loop bound of 6 has to follow the length
    // of the list.
    const char* labels[] = {"Tanks 7-14", "Forget guest", "Levels 0", "Pieces +100", "Gems +1000", "Clear 1-4"};
    for (int type = 0; type < 6; ++type) {
        // Lays the buttons out in two rows of three: type 4 has column 4 % 3 = 1, so x is 0, and
        // as it is not below 3 it goes to the lower row at y -36.
        const float x = -180.0f + 180.0f * static_cast<float>(type % 3);
        const float y = type < 3 ? 36.0f : -36.0f;
        CustomUI::CommonButton& b = K::Button(panel, "Debug" + std::to_string(type), {x, y}, {170, 60},
                                              "common_button_red_square", 22);
        b.Owner().FindChild("Text")->GetComponent<engine::Text>()->SetText(labels[type]);
        b.InitButton([self = engine::Ref<Popup_Option>(&popup), type] {
            if (self) self->Onclick_DebugButton(type);
        });
    }
}

std::unique_ptr<SceneObject> BuildOption() {
    auto root = K::Root("Popup_Option");
    SceneObject& context = K::Context(*root, {0, 60}, {620, 900});
    auto& popup = Popup<Popup_Option>(*root);
    popup.close = &K::CloseButton(context, "close");
    K::Localized(context, "Title", {0, 390}, {440, 70}, E_LocalizeKey::option, 44);

    // The settings and the language choice are two groups of the same size in one panel. The
    // language group is hidden at the end of its construction, so the popup opens on the settings.
    SceneObject& group = context.CreateChild("goOpton");
    group.GetTransform().SetSize({620, 760});
    popup.goOpton = &group;
    LobbySoundRow music = SoundLine(group, "sliderBGM", 280, "common_icon_music", "common_icon_mute", popup,
                               &Popup_Option::OnClickBgmMute, &Popup_Option::OnChangeBgmVolume);
    popup.sliderBGM = music.slider, popup.BGM_On = music.on, popup.BGM_Off = music.off;
    LobbySoundRow effect = SoundLine(group, "sliderEffect", 160, "common_icon_sound", "common_icon_soundoff", popup,
                                &Popup_Option::OnClickEffectMute, &Popup_Option::OnChangeEffectVolume);
    popup.sliderEffect = effect.slider, popup.effect_On = effect.on, popup.effect_Off = effect.off;
    popup.sliderContrast = &PictureLine(group, "sliderContrast", 50, E_LocalizeKey::Contrast, popup,
                                        &Popup_Option::OnChangeContrast, &Popup_Option::OnClickContrastBase);
    popup.sliderSaturation = &PictureLine(group, "sliderSaturation", -40, E_LocalizeKey::Saturation, popup,
                                          &Popup_Option::OnChangeSaturation, &Popup_Option::OnClickSaturationBase);
    // Two switches of one group: the bright picture and the softer one.
    auto& modes = group.AddComponent<engine::ToggleGroup>();
    // Index 0 is the left switch at x -120 and goes to toggleMode1; index 1 is the right one at
    // 120 and goes to toggleMode2.
    for (int i = 0; i < 2; ++i) {
        engine::Image& face = UiFactory::Panel(group, i == 0 ? "toggleMode1" : "toggleMode2", {-120.0f + 240.0f * i, -130},
                                               {200, 64}, "common_button_blue_square");
        face.SetSprite({K::kCommon, "common_button_blue_square"});
        auto& toggle = face.Owner().AddComponent<engine::Toggle>();
        SceneObject& check = K::Picture(face.Owner(), "Check", {-70, 0}, {40, 40}, "common_icon_check").Owner();
        toggle.SetCheckmark(&check);
        K::Label(face.Owner(), "Label", {20, 0}, {140, 50}, i == 0 ? "Mode 1" : "Mode 2", 26, Color::White());
        toggle.SetGroup(&modes);
        (i == 0 ? popup.toggleMode1 : popup.toggleMode2) = &toggle;
    }
    // One listener is enough: the group ties the two switches together, so a change of mode in
    // either direction also changes the first one. Listening to both would run the handler twice.
    // It is attached after both pointers are stored, so the handler finds them set.
    popup.toggleMode1->onValueChanged.AddListener([f = Call(popup, &Popup_Option::OnChangeGraphicMode)](bool) { f(); });

    K::TextButton(group, "button_language", {-150, -220}, {260, 80}, "common_button_blue_square", E_LocalizeKey::language)
        .InitButton(Call(popup, &Popup_Option::OnClick_Language));
    K::TextButton(group, "button_guide", {150, -220}, {260, 80}, "common_button_blue_square", E_LocalizeKey::gameguide)
        .InitButton(Call(popup, &Popup_Option::OnClick_Guide));
    K::TextButton(group, "button_intro", {-150, -310}, {260, 80}, "common_button_blue_square", E_LocalizeKey::intro)
        .InitButton(Call(popup, &Popup_Option::OnClick_IntroCartoon));
    CustomUI::CommonButton& connect = K::Button(group, "button_connect", {150, -310}, {260, 80}, "common_button_green_square");
    connect.InitButton(Call(popup, &Popup_Option::OnClick_ConnectQuillbay));
    SceneObject& connectOn = K::Localized(connect.Owner(), "goConnectOn", {0, 0}, {240, 70}, E_LocalizeKey::quillbayconnect, 26,
                                          Color::White()).Owner();
    SceneObject& connectOff = K::Localized(connect.Owner(), "goConnectOff", {0, 0}, {240, 70}, E_LocalizeKey::connectsuccess,
                                           26, Color::White()).Owner();
    // Both labels lie on the same spot of the connect button and are active after building, so the
    // popup has to choose one. Mind the names: goConnectOff carries the connectsuccess text,
    // goConnectOn the invitation to connect.
    popup.goConnectOn = &connectOn;
    popup.goConnectOff = &connectOff;
    K::Button(group, "button_connectGuide", {290, -310}, {50, 50}, "common_button_white_circle")
        .InitButton(Call(popup, &Popup_Option::OnClick_ConnectGuideShow));
    engine::Image& guide = UiFactory::Panel(group, "goConnectGuide", {0, -200}, {520, 120}, "common_message_box",
                                            Color{0.1f, 0.1f, 0.14f, 0.92f});
    // The hint spans y -260 to -140 and so covers much of the language and guide buttons at -220.
    // With its image ignoring presses, it does not take those meant for them.
    guide.raycastTarget = false;
    K::Localized(guide.Owner(), "Text", {0, 0}, {500, 110}, E_LocalizeKey::connectguide, 22, Color::White());
    guide.Owner().SetActive(false);
    popup.goConnectGuide = &guide.Owner();

    SceneObject& language = context.CreateChild("goLanguage");
    language.GetTransform().SetSize({620, 760});
    popup.goLanguage = &language;
    const E_LocalizeKey names[] = {E_LocalizeKey::kor, E_LocalizeKey::eng};
    for (int i = 0; i < 2; ++i) {
        // The language number starts at 1 while the arrays start at 0: English is i = 1, fills
        // goLanguageOn[1] and goLanguageOff[1], and calls UpdateLanguage(2). The names list and
        // the two button names must keep this order.
        CustomUI::CommonButton& b = K::Button(language, i == 0 ? "button_kor" : "button_eng", {0, 200.0f - 130.0f * i},
                                              {420, 100}, "common_button_white_circle");
        // The two pictures cover the whole face and each other, so showing one of them marks the
        // language as chosen or not. The label is created after them in order to stay on top.
        SceneObject& on = K::Picture(b.Owner(), "On", {0, 0}, {420, 100}, "common_button_blue_square").Owner();
        SceneObject& off = K::Picture(b.Owner(), "Off", {0, 0}, {420, 100}, "common_button_gray_square").Owner();
        K::Localized(b.Owner(), "Label", {0, 0}, {400, 90}, names[i], 34, Color::White());
        popup.goLanguageOn[static_cast<std::size_t>(i)] = &on;
        popup.goLanguageOff[static_cast<std::size_t>(i)] = &off;
        b.InitButton([self = engine::Ref<Popup_Option>(&popup), lan = i + 1] {
            if (self) self->UpdateLanguage(lan);
        });
    }
    K::TextButton(language, "button_cancel", {-140, -180}, {240, 90}, "common_button_red_square", E_LocalizeKey::cancel)
        .InitButton(Call(popup, &Popup_Option::OnClick_CloseLanguage));
    K::TextButton(language, "button_save", {140, -180}, {240, 90}, "common_button_green_square", E_LocalizeKey::save)
        .InitButton(Call(popup, &Popup_Option::OnClick_SaveLanguage));
    language.SetActive(false);
    // The flag is read each time the popup is built, so changing it has no effect on a popup that
    // already exists. The panel hangs on the context and not on a group, and therefore stays
    // visible while the language choice is open.
    if (Popup_Option::developerPanel) DeveloperPanel(context, popup);
    return root;
}

// ---- small dialogs ----

std::unique_ptr<SceneObject> BuildUserInfo() {
    auto root = K::Root("Popup_UserInfo");
    // A tap beside the card closes it too.
    engine::Image& dim = UiFactory::Panel(*root, "Dim", {0, 0}, {720, 1280}, "common_dim", Color{0, 0, 0, 0.45f});
    auto& popup = Popup<Popup_UserInfo>(*root);
    dim.Owner().AddComponent<engine::Button>();
    // The dimmed backdrop gets its own button in `close`, apart from the cross in `button_close`.
    // The card is created afterwards and lies over the backdrop.
    popup.close = &dim.Owner().AddComponent<CustomUI::CommonButton>();
    SceneObject& context = K::Context(*root, {0, 100}, {560, 420});
    popup.button_close = &K::CloseButton(context, "button_close");
    K::Localized(context, "Title", {0, 160}, {400, 60}, E_LocalizeKey::userinfo, 38);
    K::Picture(context, "Portrait", {-170, 20}, {140, 140}, "portrait_cannon");
    // The texts "1" and "0 / 0" are only starting values and carry no player data; the popup is
    // given the labels so that it can replace them.
    popup.text_level = &K::Label(context, "text_level", {-170, -80}, {140, 50}, "1", 34);
    popup.text_nickname = &K::Label(context, "text_nickname", {70, 60}, {340, 60}, "", 34);
    popup.slider_exp = &K::Bar(context, "slider_exp", {70, -20}, {320, 30}, false, kLobbyExp);
    popup.text_exp = &K::Label(context, "text_exp", {70, -70}, {320, 40}, "0 / 0", 26, K::kSoftInk);
    return root;
}

std::unique_ptr<SceneObject> BuildDeleteNotice() {
    auto root = K::Root("Popup_DeleteNotice");
    SceneObject& context = K::Context(*root, {0, 40}, {600, 460});
    auto& popup = Popup<Popup_DeleteNotice>(*root);
    K::Localized(context, "Title", {0, 170}, {520, 60}, E_LocalizeKey::title_deletenotice, 38);
    K::Localized(context, "Desc", {0, 30}, {520, 200}, E_LocalizeKey::desc_deletenotice, 28);
    popup.yes = &K::TextButton(context, "yes", {0, -160}, {240, 90}, "common_button_green_square", E_LocalizeKey::Confirm);
    return root;
}

// ---- the account link's web page ----

std::unique_ptr<SceneObject> BuildNotice() {
    auto root = K::Root("Popup_Notice");
    UiFactory::Panel(*root, "Backdrop", {0, 0}, {720, 1280}, "common_dim", Color{0.05f, 0.05f, 0.08f, 0.85f});
    auto& popup = Popup<Popup_Notice>(*root);
    // The page itself fills the screen inside its margins; this strip above it leaves the page.
    CustomUI::CommonButton& close = K::Button(*root, "close", {300, 560}, {72, 72}, "btn_close");
    // Written out instead of using Call, because ClosePopup takes arguments. The popup itself
    // receives no pointer to this button, so the handler set here is its one link to it.
    close.InitButton([self = engine::Ref<Popup_Notice>(&popup)] {
        if (self) self->ClosePopup(false, {}, false);
    });
    return root;
}

// ---- intro cartoon and guide ----

std::unique_ptr<SceneObject> BuildIntro() {
    auto root = K::Root("Popup_Intro");
    UiFactory::Panel(*root, "Backdrop", {0, 0}, {720, 1280}, "common_dim", Color{0.05f, 0.05f, 0.08f, 0.96f});
    auto& popup = Popup<Popup_Intro>(*root);
    SceneObject& frame = UiFactory::Panel(*root, "imgCartoon", {0, 120}, {640, 760}, "popup_frame").Owner();
    popup.imgCartoon = &frame;
    // Pages and caption keys are added in the same pass so that their positions agree: page 0 goes
    // with introCartoon1 and page 3 with introCartoon4. Only the first page starts visible.
    for (int i = 0; i < GuideArt::kCartoonPages; ++i) {
        SceneObject& picture = GuideArt::CartoonPage(frame, i);
        picture.SetActive(i == 0);
        popup.page.emplace_back(&picture);
        popup.captionKeys.push_back("introCartoon" + std::to_string(i + 1));
    }
    // The caption hangs on the root and not on the frame, so one label serves all the pages. The
    // frame ends at y 120 - 380 = -260 and the caption begins at -280, which leaves a gap of 20.
    popup.text_caption = &K::Label(*root, "text_caption", {0, -360}, {620, 160}, "", 30, Color::White());
    CustomUI::CommonButton& next = K::Button(*root, "next", {0, -530}, {300, 100}, "common_button_blue_square");
    K::Picture(next.Owner(), "Icon", {0, 0}, {60, 60}, "common_icon_arrow_right");
    // No handler is attached here: the popup receives the button and is responsible for turning
    // the pages.
    popup.next = &next;
    return root;
}

std::unique_ptr<SceneObject> BuildTutorial() {
    auto root = K::Root("Popup_Tutorial");
    SceneObject& context = K::Context(*root, {0, 20}, {660, 1080});
    auto& popup = Popup<Popup_Tutorial>(*root);
    popup.close = &K::CloseButton(context, "close");
    K::Localized(context, "Title", {0, 480}, {440, 60}, E_LocalizeKey::gameguide, 40);
    // Ties a tab's object name and label to the popup field that will hold its button. Storing the
    // field's address lets one loop assign all three tabs, at x -200, 0 and 200.
    struct Category {
        const char* name;
        E_LocalizeKey label;
        engine::Ref<CustomUI::CommonButton>* slot;
    } categories[] = {{"WorldPage", E_LocalizeKey::Lobby, &popup.WorldPage},
                      {"IngamePage", E_LocalizeKey::InGame, &popup.IngamePage},
                      {"InvenPage", E_LocalizeKey::Inven, &popup.InvenPage}};
    for (int i = 0; i < 3; ++i)
        *categories[i].slot = &K::TextButton(context, categories[i].name, {-200.0f + 200.0f * i, 400}, {190, 70},
                                             "common_button_blue_square", categories[i].label, 26);
    SceneObject& pages = context.CreateChild("Pages");
    pages.GetTransform().SetLocalPosition({0, 120, 0});
    pages.GetTransform().SetSize({600, 460});
    // Page_MAX sets how many pictures are requested and GuideArt offers kGuidePages of them, so
    // the two counts must stay in step, as must the "1 / 15" shown at first. The pages lie on top
    // of each other, and only the first starts active.
    for (int i = 0; i < Popup_Tutorial::Page_MAX; ++i) {
        SceneObject& page = GuideArt::GuidePage(pages, i);
        page.SetActive(i == 0);
        popup.goPage[static_cast<std::size_t>(i)] = &page;
    }
    popup.text_subTitle = &K::Label(context, "text_subTitle", {0, -160}, {600, 60}, "", 36);
    popup.text_desc = &K::Label(context, "text_desc", {0, -290}, {600, 190}, "", 28, K::kSoftInk);
    popup.pageL = &K::Button(context, "pageL", {-220, -460}, {100, 80}, "common_button_arrow");
    K::Picture(popup.pageL->Owner(), "Icon", {0, 0}, {50, 50}, "common_icon_arrow_left");
    popup.pageR = &K::Button(context, "pageR", {220, -460}, {100, 80}, "common_button_arrow");
    K::Picture(popup.pageR->Owner(), "Icon", {0, 0}, {50, 50}, "common_icon_arrow_right");
    popup.text_Page = &K::Label(context, "text_Page", {0, -460}, {200, 60}, "1 / 15", 30);
    return root;
}

// ---- event map ----

std::unique_ptr<SceneObject> BuildEventmap() {
    auto root = K::Root("Popup_Eventmap");
    // A page of the lobby: full screen, beneath the frame's bars.
    UiFactory::Panel(*root, "Background", {0, 0}, {720, 1280}, "bg_event");
    auto& popup = Popup<Popup_Eventmap>(*root);
    // Korean first, English second, the same order as the language buttons of the options popup.
    // Code that picks by index depends on it.
    popup.sprite_EventmapText = {engine::AtlasSprite{K::kCommon, "eventmap_title_kor"},
                                 engine::AtlasSprite{K::kCommon, "eventmap_title_eng"}};
    popup.image_EventmapText = &K::Picture(*root, "image_EventmapText", {0, 360}, {560, 120}, "eventmap_title_eng");
    K::Label(popup.image_EventmapText->Owner(), "Title", {0, 0}, {540, 100}, "EVENT MAP", 56, Color::White());
    K::Picture(*root, "Gate", {0, 80}, {320, 320}, "common_frame_gate_event");
    popup.text_EventTag = &K::Label(*root, "text_EventTag", {0, -120}, {560, 60}, "", 40, Color{1, 0.85f, 0.4f, 1});
    popup.text_EventDuration = &K::Label(*root, "text_EventDuration", {0, -190}, {620, 50}, "", 28, Color::White());
    K::Localized(*root, "Desc", {0, -270}, {620, 100}, E_LocalizeKey::eventmap_desc, 24, Color{0.85f, 0.85f, 0.9f, 1});
    popup.gameStart = &K::TextButton(*root, "gameStart", {0, -400}, {340, 120}, "common_button_green_square",
                                     E_LocalizeKey::gamestart, 44);
    // Lies exactly over the start button and is created later, so it hides that button when shown.
    // It is a plain picture without a button of its own, which means it offers nothing to start
    // the game with. It starts hidden.
    engine::Image& locked = UiFactory::Panel(*root, "disableGameStartButton", {0, -400}, {340, 120}, "");
    locked.SetSprite({K::kCommon, "common_button_gray_square"});
    K::Localized(locked.Owner(), "Text", {0, 0}, {320, 100}, E_LocalizeKey::gamestart, 44, Color{0.8f, 0.8f, 0.8f, 1});
    locked.Owner().SetActive(false);
    popup.disableGameStartButton = &locked.Owner();
    popup.button_leaderboard = &K::TextButton(*root, "button_leaderboard", {-230, -400}, {150, 100},
                                              "common_button_blue_square", E_LocalizeKey::LeaderBoard, 22);
    popup.button_reward = &K::TextButton(*root, "button_reward", {230, -400}, {150, 100}, "common_button_yellow_square",
                                         E_LocalizeKey::Reward, 26);
    return root;
}

std::unique_ptr<SceneObject> BuildEventReward() {
    auto root = K::Root("Popup_EventReward");
    SceneObject& context = K::Context(*root, {0, 40}, {620, 860});
    auto& popup = Popup<Popup_EventReward>(*root);
    popup.close = &K::CloseButton(context, "close");
    K::Localized(context, "Title", {0, 370}, {440, 60}, E_LocalizeKey::Reward, 40);
    constexpr int kLines = 5;
    for (int j = 0; j < kLines; ++j) {
        // Rows go down in steps of 80, from y 260 for the first to -60 for the fifth. Rank and
        // reward are added in the same pass, so one index addresses both texts of a line.
        const float y = 260.0f - 80.0f * static_cast<float>(j);
        // The stripe is a sibling of the texts and no pointer to it is kept, so emptying or hiding
        // the texts of an unused line leaves its stripe on screen.
        UiFactory::Panel(context, "Line" + std::to_string(j), {0, y}, {560, 70}, "common_slot_bg", Color{0.93f, 0.93f, 0.97f, 1});
        popup.text_rank.emplace_back(&K::Label(context, "text_rank" + std::to_string(j), {-190, y}, {160, 60}, "", 28));
        popup.text_reward.emplace_back(&K::Label(context, "text_reward" + std::to_string(j), {90, y}, {360, 60}, "", 26));
    }
    popup.text_desc = &K::Label(context, "text_desc", {0, -190}, {560, 150}, "", 24, K::kSoftInk);
    popup.link = &K::Button(context, "link", {0, -340}, {540, 80}, "common_button_blue_square", 22);
    // The link's caption is the button's own label, fetched by its child name, so the popup can
    // write the text and handle the press through two separate fields.
    popup.text_link = popup.link->Owner().FindChild("Text")->GetComponent<engine::Text>();
    return root;
}

// ---- notice reward ----

std::unique_ptr<SceneObject> BuildNoticeReward() {
    auto root = K::Root("Popup_NoticeReward");
    SceneObject& context = K::Context(*root, {0, 40}, {640, 760});
    auto& popup = Popup<Popup_NoticeReward>(*root);
    popup.close = &K::CloseButton(context, "close");
    popup.text_title = &K::Label(context, "text_title", {0, 310}, {540, 60}, "", 40);
    popup.text_notice = &K::Label(context, "text_notice", {0, 140}, {560, 240}, "", 28, K::kSoftInk);
    engine::Image& rewardFrame =
        UiFactory::Panel(context, "goReward", {0, -120}, {600, 220}, "common_slot_bg", Color{0.93f, 0.93f, 0.97f, 1});
    rewardFrame.raycastTarget = false;
    SceneObject& reward = rewardFrame.Owner();
    popup.goReward = &reward;
    // The image is fully transparent: it gives the scroll view an area to work with, while the
    // frame behind it stays the visible background. The frame's own image ignores presses.
    engine::Image& viewport = UiFactory::Panel(reward, "rt", {0, 0}, {600, 200}, "", Color{1, 1, 1, 0});
    auto& view = viewport.Owner().AddComponent<engine::ScrollView>();
    // The rewards scroll sideways. The content starts as wide as the view, at 600, so there is
    // nothing to scroll until it is made wider.
    view.vertical = false;
    SceneObject& content = viewport.Owner().CreateChild("tsRoot");
    content.GetTransform().SetSize({600, 190});
    view.SetContent(&content);
    popup.rt = &viewport.Owner();
    popup.sr = &view;
    popup.tsRoot = &content;
    // This is a template path and not an object: the slots are created from it later and belong
    // under tsRoot, which is empty when the popup is built.
    popup.goBaseSlot = kRewardSlot;
    popup.confirm = &K::TextButton(context, "confirm", {0, -300}, {260, 90}, "common_button_green_square",
                                   E_LocalizeKey::Confirm);
    return root;
}

// ---- ranking ----

std::unique_ptr<SceneObject> BuildRankingRow() {
    // Serves both as the template of the list rows and, called directly by BuildRanking, as the
    // player's own row. The x positions of rank, name, wave and score (-240, -70, 110 and 220) are
    // repeated in the headings there, so move a column in both places.
    auto row = SceneObject::Create("RankingItem");
    row->GetTransform().SetSize({560, 76});
    auto& item = row->AddComponent<RankingItem>();
    engine::Image& face = UiFactory::Panel(*row, "Face", {0, 0}, {556, 70}, "common_slot_bg", Color{0.95f, 0.95f, 0.98f, 1});
    face.raycastTarget = false;
    // The crown and the rank number share the same spot, so the code that fills a row has to
    // decide which of them is visible.
    item.img_icon = &K::Picture(*row, "img_icon", {-240, 0}, {56, 56}, "common_icon_crown gold");
    item.text_rank = &K::Label(*row, "text_rank", {-240, 0}, {70, 56}, "-", 28);
    item.text_name = &K::Label(*row, "text_name", {-70, 0}, {240, 56}, "-", 26);
    item.text_wave = &K::Label(*row, "text_wave", {110, 0}, {110, 56}, "0", 26);
    item.text_score = &K::Label(*row, "text_score", {220, 0}, {120, 56}, "0", 24);
    return row;
}

std::unique_ptr<SceneObject> BuildRanking() {
    auto root = K::Root("Popup_Ranking");
    SceneObject& context = K::Context(*root, {0, 20}, {620, 1060});
    auto& popup = Popup<Popup_Ranking>(*root);
    popup.close = &K::CloseButton(context, "close");
    popup.guide = &K::Button(context, "guide", {-262, 482}, {64, 64}, "common_button_white_circle");
    K::Picture(popup.guide->Owner(), "Icon", {0, 0}, {44, 44}, "common_icon_question");
    K::Localized(context, "Title", {0, 470}, {400, 60}, E_LocalizeKey::LeaderBoard, 40);
    const float header = 400;
    K::Localized(context, "HeadRank", {-240, header}, {90, 40}, E_LocalizeKey::rankingNumber, 22, K::kSoftInk);
    K::Localized(context, "HeadName", {-70, header}, {240, 40}, E_LocalizeKey::nickname, 22, K::kSoftInk);
    K::Localized(context, "HeadWave", {110, header}, {110, 40}, E_LocalizeKey::wave, 22, K::kSoftInk);
    K::Localized(context, "HeadScore", {220, header}, {120, 40}, E_LocalizeKey::score, 22, K::kSoftInk);

    // Must equal the height of a row in BuildRankingRow, and must be set before the two sizes
    // below are computed from it. Ten rows, for instance, take 760 units.
    popup.itemBaseHeight = 76;
    constexpr float kViewHeight = 720;
    engine::Image& viewport = UiFactory::Panel(context, "ScrollView", {0, 0}, {580, kViewHeight}, "", Color{1, 1, 1, 0});
    auto& view = viewport.Owner().AddComponent<engine::ScrollView>();
    view.horizontal = false;
    SceneObject& content = viewport.Owner().CreateChild("tsRanking");
    // With the pivot on the upper edge, a position means where the top of the list is, and a
    // taller list grows downwards. The block of rows below uses the same pivot, so both are
    // measured from the top.
    content.GetTransform().SetPivot({0.5f, 1.0f});
    content.GetTransform().SetSize({580, static_cast<float>(Popup_Ranking::RANKING_MAX * popup.itemBaseHeight)});
    view.SetContent(&content);
    SceneObject& rows = content.CreateChild("tsRoot");
    rows.GetTransform().SetPivot({0.5f, 1.0f});
    // The content is sized for RANKING_MAX entries and decides how far one can scroll, while this
    // block is sized for the kRows row objects. A view 720 high can touch up to 11 rows of 76 at
    // once, so fewer row objects than that would leave gaps.
    rows.GetTransform().SetSize({580, static_cast<float>(Popup_Ranking::kRows * popup.itemBaseHeight)});
    popup.tsRanking = &content;
    popup.tsRoot = &rows;
    popup.goRankingItemBase = kRankingRow;
    // The content's top edge at the viewport's top edge is local y 0.
    content.GetTransform().SetLocalPosition({0, 0, 1});

    engine::Image& mine = UiFactory::Panel(context, "MyRanking", {0, -440}, {580, 90}, "common_panel", Color{1, 0.95f, 0.8f, 1});
    mine.raycastTarget = false;
    std::unique_ptr<SceneObject> own = BuildRankingRow();
    own->SetName("myRankingItem");
    // The component pointer is taken before the row is moved into the panel, since `own` is empty
    // afterwards; the pointer stays valid because the object itself does not move.
    popup.myRankingItem = own->GetComponent<RankingItem>();
    mine.Owner().AddChild(std::move(own));
    return root;
}

std::unique_ptr<SceneObject> BuildRankingGuide() {
    auto root = K::Root("Popup_RankingGuide");
    SceneObject& context = K::Context(*root, {0, 40}, {580, 560});
    auto& popup = Popup<Popup_RankingGuide>(*root);
    popup.close = &K::CloseButton(context, "close");
    K::Localized(context, "Title", {0, 220}, {440, 60}, E_LocalizeKey::LeaderBoard, 38);
    K::Picture(context, "Crowns", {0, 110}, {120, 120}, "common_icon_crown gold");
    // The explanation stays empty here and is left to the popup, unlike the title, which shows its
    // text by localisation key.
    popup.text_desc = &K::Label(context, "text_desc", {0, -100}, {520, 300}, "", 26, K::kSoftInk);
    return root;
}

}  // namespace

void RegisterLobbyPopupTemplates(engine::Resources& resources) {
    // Derives the path from the popup's kind with the same function that PopupController offers,
    // so no path is typed by hand. The builders are plain functions without state and can be run
    // again for a new copy.
    auto add = [&resources](E_POPUP kind, std::unique_ptr<SceneObject> (*build)()) {
        resources.RegisterTemplate(PopupController::TemplatePath(kind), build);
    };
    add(E_POPUP::Option, BuildOption);
    add(E_POPUP::UserInfo, BuildUserInfo);
    add(E_POPUP::DeleteNotice, BuildDeleteNotice);
    add(E_POPUP::Notice, BuildNotice);
    add(E_POPUP::Intro, BuildIntro);
    add(E_POPUP::Tutorial, BuildTutorial);
    add(E_POPUP::Eventmap, BuildEventmap);
    add(E_POPUP::EventReward, BuildEventReward);
    add(E_POPUP::NoticeReward, BuildNoticeReward);
    add(E_POPUP::Ranking, BuildRanking);
    add(E_POPUP::RankingGuide, BuildRankingGuide);
    // The row is not a popup and has no E_POPUP kind, so it is registered directly under its own
    // path.
    resources.RegisterTemplate(kRankingRow, BuildRankingRow);
}
