/*
 * Builds the lobby as two separate trees: the chapter map on a canvas of its own, and a frame with
 * the top bar, stage banner and bottom tabs. The builders create the objects and store references
 * to them in the fields of WorldMapController and WorldUIController, which are the link between
 * the layout and the lobby's behaviour. The map's page count is read from the world map table
 * while building, so the table has to be loaded by then for every chapter to get a page. The
 * WorldScene root comes last and receives the finished frame's controller.
 */
#include "scenes/WorldSceneBuilder.h"

#include <array>
#include <string>

#include "core/ConstValue.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "lobby/BottomUI.h"
#include "lobby/TopUI.h"
#include "lobby/WorldMapController.h"
#include "lobby/WorldMapPage.h"
#include "lobby/WorldScene.h"
#include "lobby/WorldUIController.h"
#include "player/FuelTimeText.h"
#include "player/NotiTimeCheck.h"
#include "scenes/GameScenes.h"
#include "scenes/PopupKit.h"
#include "scenes/UiFactory.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Scroll.h"

using namespace engine;
using K = PopupKit;

namespace {

// Width of one chapter's slot. The viewport, the content's width, the page positions and Scroll's
// step all use it, so one page fills the view exactly; changing it in one place alone would leave
// pages off centre.
constexpr float kWorldPage = 720.0f;
constexpr Color kWorldBar{0.13f, 0.15f, 0.22f, 0.92f};
constexpr Color kExp{0.98f, 0.76f, 0.20f, 1.0f};

int ChapterCount() {
    // Without a table controller or a loaded table, and also with an empty table, the answer is 1,
    // so the scroll content never has zero width and there is at least one page.
    TableController* tables = TableController::instance.Get();
    if (!tables || !tables->dataTable) return 1;
    return std::max<int>(1, static_cast<int>(tables->dataTable->dic_WorldMapData.size()));
}

// One currency box of the top bar: icon, amount and a plus button to its shop.
Text& Currency(SceneObject& bar, const std::string& name, float x, const char* icon, const std::string& textName,
               Ref<CustomUI::CommonButton>& shop, const std::string& shopName) {
    Image& box = UiFactory::Panel(bar, name, {x, 0}, {180, 56}, "common_sp_bg", Color{0.05f, 0.06f, 0.1f, 0.85f});
    // The box lets presses through; the plus button is a child with a picture of its own.
    box.raycastTarget = false;
    K::Picture(box.Owner(), "Icon", {-68, 0}, {46, 46}, icon);
    Text& amount = K::Label(box.Owner(), textName, {-2, 0}, {100, 50}, "0", 24, Color::White());
    // Written through the reference parameter, straight into the controller's field that the
    // caller passed, while the amount text goes back as the return value. It must be set before
    // the next line uses it to find the button's object.
    shop = &K::Button(box.Owner(), shopName, {68, 0}, {42, 42}, "common_button_green_square", 30);
    K::Picture(shop->Owner(), "Plus", {0, 0}, {30, 30}, "common_icon_plus");
    return amount;
}

void BuildTopBar(SceneObject& frame, WorldUIController& ui) {
    // Centred at 580 and 120 high, the bar spans 520 to 640 and so ends flush with the top of the
    // 1280 high frame. The bottom bar mirrors it at -580.
    Image& bar = UiFactory::Panel(frame, "TopUI", {0, 580}, {720, 120}, "common_topbar", kWorldBar);
    bar.Owner().AddComponent<TopUI>();
    SceneObject& top = bar.Owner();

    // The player: level badge (opens the player card), experience bar and text.
    CustomUI::CommonButton& info = K::Button(top, "button_info", {-300, 12}, {80, 80}, "common_button_blue_circle");
    ui.button_info = &info;
    ui.text_level = &K::Label(info.Owner(), "text_level", {0, 0}, {76, 56}, "1", 36, Color::White());
    // Display only, hence not interactable. The text below has the same centre, so the numbers lie
    // on the bar.
    Slider& exp = K::Bar(top, "slider_exp", {-300, -44}, {110, 20}, false, kExp);
    ui.slider_exp = &exp;
    ui.text_exp = &K::Label(top, "text_exp", {-300, -44}, {110, 22}, "0 / 0", 15, Color::White());

    SceneObject& money = top.CreateChild("Currencies");
    money.GetTransform().SetLocalPosition({50, 18, 0});
    money.GetTransform().SetSize({570, 60});
    // The boxes are 180 wide and 190 apart, which leaves gaps of 10. With the group's offset of
    // 50, the last one ends at 50 + 215 + 90 = 355, just inside the frame's right edge at 360.
    ui.text_fuel_CurFuel = &Currency(money, "Fuel", -165, "common_icon_energy", "text_fuel_CurFuel", ui.button_fuelShop, "button_fuelShop");
    ui.text_gem_CurGem = &Currency(money, "Gem", 25, "common_icon_gem", "text_gem_CurGem", ui.button_gemShop, "button_gemShop");
    ui.text_gold_CurGold = &Currency(money, "Gold", 215, "common_icon_gold", "text_gold_CurGold", ui.button_goldShop, "button_goldShop");
    // The next fuel point's countdown under the fuel box while fuel is below the cap.
    Text& charge = K::Label(money, "go_fuel_ChargeTime", {-165, -46}, {160, 28}, "", 20, Color{0.75f, 0.9f, 1, 1});
    // The component sits on the same object as the text it writes to, and the controller keeps
    // that object, so hiding the countdown takes both together.
    charge.Owner().AddComponent<FuelTimeText>().text_fuelChargeTime = &charge;
    ui.go_fuel_ChargeTime = &charge.Owner();

    // The round buttons on the right, under the currencies.
    SceneObject& side = frame.CreateChild("SideButtons");
    side.GetTransform().SetLocalPosition({300, 420, 0});
    side.GetTransform().SetSize({100, 300});
    ui.button_setting = &K::Button(side, "button_setting", {0, 80}, {84, 84}, "common_button_blue_circle");
    K::Picture(ui.button_setting->Owner(), "Icon", {0, 0}, {52, 52}, "common_icon_gear");
    ui.button_guide = &K::Button(side, "button_guide", {0, -20}, {84, 84}, "common_button_blue_circle");
    K::Picture(ui.button_guide->Owner(), "Icon", {0, 0}, {52, 52}, "common_icon_question");
    CustomUI::CommonButton& gift = K::Button(side, "button_dailygift", {0, -120}, {84, 84}, "common_button_yellow_square");
    K::Picture(gift.Owner(), "Icon", {0, 0}, {56, 56}, "common_icon_box");
    Image& dot = K::Picture(gift.Owner(), "goDailyGiftNoti", {32, 32}, {26, 26}, "common_icon_dot");
    dot.SetColor({0.95f, 0.2f, 0.2f, 1});
    ui.button_dailygift = &gift;
    ui.goDailyGiftNoti = &dot.Owner();
    // Placed on the gift button rather than on the red dot, so hiding the dot leaves this
    // component's own object active.
    ui.dailyGiftNoti = &gift.Owner().AddComponent<NotiTimeCheck>();
}

void BuildBottomBar(SceneObject& frame, WorldUIController& ui) {
    Image& bar = UiFactory::Panel(frame, "BottomUI", {0, -580}, {720, 120}, "common_bottombar", kWorldBar);
    bar.Owner().AddComponent<BottomUI>();
    ui.goBottomUI = &bar.Owner();
    // The four buttons belong to differently named controller fields, so a row carries a pointer
    // to the field that its new button is stored in.
    struct Tab {
        const char* name;
        const char* icon;
        E_LocalizeKey label;
        Ref<CustomUI::CommonButton>* button;
    };
    // In the order of the tab kinds: inventory, world map, shop, event map.
    const std::array<Tab, 4> tabs{{{"inven", "common_icon_bag", E_LocalizeKey::Inven, &ui.inven},
                                   {"world", "common_icon_map", E_LocalizeKey::Lobby, &ui.world},
                                   {"shop", "common_icon_shop", E_LocalizeKey::Shop, &ui.shop},
                                   {"eventmap", "common_icon_trophy", E_LocalizeKey::Event, &ui.eventmap}}};
    // The index places the tab and is also its slot in goBottomOn and goBottomOff, so the rows
    // must keep the order of BottomType. The centres come out at -270, -90, 90 and 270; at 170
    // wide, neighbouring tabs are 10 apart.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const float x = -270.0f + 180.0f * static_cast<float>(i);
        CustomUI::CommonButton& button = K::Button(bar.Owner(), tabs[i].name, {x, 0}, {170, 110}, "common_button_gray_square");
        *tabs[i].button = &button;
        // Two complete looks lie over the button, with their own icon and label, so changing the
        // selected tab only takes switching one object on and the other off.
        Image& on = K::Picture(button.Owner(), "On", {0, 0}, {170, 110}, "common_button_blue_square");
        Image& off = K::Picture(button.Owner(), "Off", {0, 0}, {170, 110}, "common_button_darkgray_square");
        for (Image* look : {&on, &off}) {
            K::Picture(look->Owner(), "Icon", {0, 14}, {56, 56}, tabs[i].icon);
            K::Localized(look->Owner(), "Label", {0, -36}, {160, 30}, tabs[i].label, 22, Color::White());
        }
        // The lobby opens on the world map, so that tab starts with its "On" look and the other
        // three with "Off".
        const bool selected = i == static_cast<std::size_t>(WorldUIController::BottomType::eWorld);
        on.Owner().SetActive(selected);
        off.Owner().SetActive(!selected);
        ui.goBottomOn[i] = &on.Owner();
        ui.goBottomOff[i] = &off.Owner();
    }
}

// The lobby frame: top bar, the world tab's chapter line, the back panel and the bottom bar.
std::unique_ptr<SceneObject> BuildFrame() {
    auto frame = SceneObject::Create("WorldUI");
    frame->GetTransform().SetSize({720, 1280});
    auto& ui = frame->AddComponent<WorldUIController>();
    // Behind the bars while a tab page covers the map.
    Image& back = UiFactory::Panel(*frame, "goBack", {0, 580}, {720, 130}, "common_dim", Color{0.05f, 0.05f, 0.08f, 0.9f});
    back.raycastTarget = false;
    back.Owner().SetActive(false);
    ui.goBack = &back.Owner();
    BuildTopBar(*frame, ui);

    // Spans -330 to 150 across, which keeps it clear of the round side buttons that begin at 258.
    Image& sub = UiFactory::Panel(*frame, "goSubUI", {-90, 440}, {480, 110}, "common_banner", Color{0.1f, 0.12f, 0.2f, 0.8f});
    sub.raycastTarget = false;
    ui.goSubUI = &sub.Owner();
    ui.text_curStageName = &K::Label(sub.Owner(), "text_curStageName", {0, 22}, {460, 44}, "", 32, Color::White());
    ui.text_curStage = &K::Label(sub.Owner(), "text_curStage", {0, -26}, {460, 36}, "", 24, Color{1, 0.9f, 0.6f, 1});

    BuildBottomBar(*frame, ui);
    frame->SetActive(false);  // shown once the loading dots are over
    return frame;
}

// The chapter pages with their buttons, on the scene's own canvas beneath every popup.
void BuildMap(Scene& scene) {
    auto canvas = UiFactory::Canvas("WorldCanvas", static_cast<int>(ConstValue::SORTLAYER_ORDER::UICanvas));
    UiFactory::Panel(*canvas, "Background", {0, 0}, {720, 1280}, "world_bg", Color{0.16f, 0.24f, 0.2f, 1});
    SceneObject& map = canvas->CreateChild("WorldMap");
    map.GetTransform().SetSize({720, 1280});
    auto& controller = map.AddComponent<WorldMapController>();

    // Fully transparent, but raycastTarget is left as it is, unlike on the decorative panels, so
    // that the area can still be dragged.
    Image& viewport = UiFactory::Panel(map, "ScrollView", {0, 20}, {kWorldPage, 760}, "", Color{1, 1, 1, 0});
    auto& view = viewport.Owner().AddComponent<ScrollView>();
    view.vertical = false;
    // The view itself does not hold the content within its ends; the Scroll component below is
    // given both the view and the content to work on.
    view.movement = ScrollView::Movement::Unrestricted;
    // The pages are laid out from the viewport's left edge, where the content rests at page 0.
    SceneObject& edge = viewport.Owner().CreateChild("LeftEdge");
    edge.GetTransform().SetLocalPosition({-kWorldPage * 0.5f, 0, 0});
    SceneObject& content = edge.CreateChild("Content");
    // With the pivot on its left side, the content grows to the right from LeftEdge however many
    // chapters there are. Three chapters make it 2160 wide, and page 0 still starts at the
    // viewport's left edge.
    content.GetTransform().SetPivot({0, 0.5f});
    const int chapters = ChapterCount();
    content.GetTransform().SetSize({kWorldPage * static_cast<float>(chapters), 760});
    view.SetContent(&content);
    auto& scroll = viewport.Owner().CreateChild("Scroll").AddComponent<Scroll>();
    scroll.rt = &content;
    scroll.sr = &view;
    scroll._ContentWidth = static_cast<int>(kWorldPage);
    // Pages stand in the middle of their slots: page 0 at 360, which is the viewport's centre, and
    // page 1 at 1080, centred once the content has moved by -720. Sprite names and titles count
    // from 1, while ChapterList counts from 0, so entry 0 is "Chapter1".
    for (int i = 0; i < chapters; ++i) {
        const std::string n = std::to_string(i + 1);
        Image& page = UiFactory::Panel(content, "Chapter" + n, {kWorldPage * (static_cast<float>(i) + 0.5f), 0}, {600, 700},
                                       "worldmap_chapter" + n);
        page.Owner().AddComponent<WorldMapPage>();
        K::Picture(page.Owner(), "Gate", {0, -140}, {220, 220}, "common_frame_gate" + n);
        K::Label(page.Owner(), "ChapterNumber", {0, 300}, {560, 60}, "Chapter " + n, 40, Color::White());
        scroll.ChapterList.emplace_back(&page.Owner());
    }
    controller._worldScroll = &scroll;

    // The arrows are children of the map, not of the content, so they stay in place while the
    // pages slide.
    controller.Button_Prev = &K::Button(map, "Button_Prev", {-310, 20}, {80, 120}, "common_button_arrow");
    K::Picture(controller.Button_Prev->Owner(), "Icon", {0, 0}, {50, 50}, "common_icon_arrow_left");
    controller.Button_Next = &K::Button(map, "Button_Next", {310, 20}, {80, 120}, "common_button_arrow");
    K::Picture(controller.Button_Next->Owner(), "Icon", {0, 0}, {50, 50}, "common_icon_arrow_right");

    // Reaches from -490 to -370, just below the viewport's lower edge at -360, so the button and
    // the drag area do not overlap.
    CustomUI::CommonButton& start =
        K::TextButton(map, "gameStart", {0, -430}, {340, 120}, "common_button_green_square", E_LocalizeKey::gamestart, 44);
    controller.gameStart = &start;
    // The greyed copy in the same place takes the press of a locked chapter and does nothing.
    Image& locked = UiFactory::Panel(map, "disableGameStartButton", {0, -430}, {340, 120}, "");
    // Panel takes its sprites from UiFactory's own atlas, so the picture is created with an empty
    // name and then pointed at the common atlas, where the start button's art is.
    locked.SetSprite({K::kCommon, "common_button_gray_square"});
    K::Picture(locked.Owner(), "Lock", {-120, 0}, {56, 56}, "common_icon_lock");
    K::Localized(locked.Owner(), "Text", {20, 0}, {260, 100}, E_LocalizeKey::gamestart, 44, Color{0.8f, 0.8f, 0.8f, 1});
    locked.Owner().SetActive(false);
    controller.disableGameStartButton = &locked.Owner();

    CustomUI::CommonButton& reward = K::Button(map, "Button_Reward", {250, -430}, {110, 110}, "common_button_yellow_square");
    K::Picture(reward.Owner(), "Icon", {0, 0}, {70, 70}, "common_icon_chest");
    Image& isNew = K::Picture(reward.Owner(), "goNewIcon", {40, 40}, {40, 40}, "common_icon_exclaim");
    isNew.Owner().SetActive(false);
    controller.Button_Reward = &reward;
    controller.goNewIcon = &isNew.Owner();
    // The move hands over ownership without moving the objects in memory, so the references stored
    // in the controllers above stay good.
    scene.AddRoot(std::move(canvas));
}

}  // namespace

void WorldSceneBuilder::Build(Scene& scene) {
    GameScenes::AddMainCamera(scene);
    BuildMap(scene);
    std::unique_ptr<SceneObject> frame = BuildFrame();
    // Fetched while the frame is still held here: after either move below, the local pointer is
    // empty and could no longer be used to reach the controller.
    auto* ui = frame->GetComponent<WorldUIController>();
    // The frame stands among the popups (in front of them or behind); without a popup canvas (a
    // scene built on its own) it is a root of the scene.
    if (PopupController* popups = PopupController::instance.Get())
        popups->Owner().AddChild(std::move(frame));
    else
        scene.AddRoot(std::move(frame));
    // Added after the map and the frame, so both trees are in place before the scene's own
    // component exists.
    scene.CreateRoot("WorldScene").AddComponent<WorldScene>().worldUI = ui;
}
