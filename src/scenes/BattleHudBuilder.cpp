/*
 * Builds the battle screen's object tree once, from fixed numbers on a 720 by 1280 panel whose
 * centre is the origin, so x runs from -360 to 360 and y from -640 to 640. Each part is a picture
 * with children placed relative to the parent's centre. The builder keeps no pointers: what it
 * leaves behind is object names, components and animator states, and parts shown only at times
 * start inactive. The bar edges come from BattleLayout, the shared names from UIController.
 */
#include "scenes/BattleHudBuilder.h"

#include <cmath>

#include "battle/hud/TankCountInfoUI.h"
#include "battle/hud/TankUpgradeButton.h"
#include "battle/hud/UIController.h"
#include "engine/Animator.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/BattleLayout.h"
#include "scenes/UiFactory.h"
#include "core/ConstValue.h"

using namespace engine;
namespace L = BattleLayout;

namespace {

// Taken from UIController so that sprites set here and sprites named by the controller's constants
// come from the same atlas.
constexpr const char* kCommon = UIController::kAtlas;
const Color kBar{0.13f, 0.15f, 0.2f, 0.92f};
const Color kTextColor = Color::White();

Image& Picture(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size, const char* atlas,
               const std::string& sprite, Color color = Color::White(), bool takesInput = false) {
    Image& image = UiFactory::Panel(parent, name, pos, size, sprite, color);
    // The panel was given only a sprite name; this sets the sprite again together with its atlas.
    image.SetSprite(AtlasSprite{atlas, sprite});
    // Pictures take no input unless asked to, so an icon or a fee box lying on a button does not
    // catch the press meant for it.
    image.raycastTarget = takesInput;
    return image;
}

Text& Label(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, int fontSize) {
    return UiFactory::Label(parent, name, pos, size, text, fontSize, Alignment::MiddleCenter, kTextColor);
}

Button& CommonButton(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size, const char* sprite,
                     const std::string& label, int fontSize) {
    Button& button = UiFactory::MakeButton(parent, name, pos, size, sprite, label, fontSize);
    button.Owner().GetComponent<Image>()->SetSprite(AtlasSprite{kCommon, sprite});
    // A button without a "Text" child is accepted and simply keeps no label to colour.
    if (SceneObject* text = button.Owner().FindChild("Text")) text->GetComponent<Text>()->SetColor(kTextColor);
    return button;
}

void FeeBox(SceneObject& button, Vec2 pos, const std::string& fee) {
    Image& bg = Picture(button, "feebg", pos, {120, 34}, kCommon, "common_fee_bg", Color{0, 0, 0, 0.45f});
    Label(bg.Owner(), "feetext", {0, 0}, {120, 34}, fee, 24);
}

void BuildTopBar(SceneObject& panel) {
    // The bar fills the space from its lower edge to the top of the screen: 640 - 470 = 170 high,
    // centred at 470 + 85 = 555. Moving kTopBarBottom resizes it, but the children keep their
    // offsets from the centre.
    const float height = 640 - L::kTopBarBottom;
    Image& top = Picture(panel, "TopUI", {0, L::kTopBarBottom + height * 0.5f}, {720, height}, kCommon,
                         "common_topbar", kBar, true);
    SceneObject& bar = top.Owner();

    // The upper row shares y = 40 and must fit in -360 to 360: this box covers -345 to -155, the
    // wave block -120 to 120, and the two square buttons 172 to 248 and 262 to 338.
    Image& sp = Picture(bar, "Sp_Info", {-250, 40}, {190, 56}, kCommon, "common_sp_bg", Color{0, 0, 0, 0.4f});
    Picture(sp.Owner(), "icon", {-70, 0}, {44, 44}, kCommon, "icon_sp", Color{0.4f, 0.9f, 1.0f, 1});
    Label(sp.Owner(), "SpareSP", {20, 0}, {140, 50}, "100", 30);

    SceneObject& wave = bar.CreateChild("WaveInfo");
    wave.GetTransform().SetLocalPosition({0, 40, 0});
    wave.GetTransform().SetSize({240, 70});
    Label(wave, "WaveInfoText", {0, 14}, {240, 36}, "WAVE 1", 28);
    Image& track = Picture(wave, "Slider", {0, -18}, {220, 16}, kCommon, "common_bar_bg", Color{0.05f, 0.05f, 0.08f, 1});
    Image& fill = Picture(track.Owner(), "Fill", {0, 0}, {220, 16}, kCommon, "common_bar_fill", Color{0.95f, 0.75f, 0.2f, 1});
    // A horizontal fill lets the slider show its value by how much of the picture is drawn.
    fill.SetFillMethod(Image::FillMethod::Horizontal);
    auto& slider = track.Owner().AddComponent<Slider>();
    slider.SetFill(&fill);
    // The slider only displays the wave's progress; the player cannot drag it.
    slider.SetInteractable(false);

    CommonButton(bar, "btn_Play", {210, 40}, {76, 76}, "common_button_pause", "II", 30);
    CommonButton(bar, "btn_TimeScale", {300, 40}, {76, 76}, "common_button_blue_square2", "x1", 28);

    // The monster counter; its warning animation shakes the icon and reddens it. The icon rests at
    // x = 0, where the end of a warning puts it back. It sits right of where the open tank count
    // panel ends.
    SceneObject& monsters = bar.CreateChild("MonsterInfo");
    monsters.GetTransform().SetLocalPosition({120, -45, 0});
    monsters.GetTransform().SetSize({200, 50});
    Picture(monsters, "icon", {0, 0}, {40, 40}, kCommon, "icon_monster");
    Label(monsters, "MonsterCount", {90, 0}, {130, 44}, "0/" + std::to_string(ConstValue::MAX_MONSTER_COUNT), 28);
    auto& warning = monsters.AddComponent<Animator>();
    AnimatorState shake;
    shake.name = "Warning";
    shake.length = 0.4f;
    shake.loop = true;
    // The function captures nothing and finds the icon by name at each sample, so it holds no
    // pointer that could outlive the object.
    shake.sample = [](SceneObject& o, float t) {
        SceneObject* icon = o.FindChild("icon");
        if (!icon) return;
        Vec3 p = icon->GetTransform().LocalPosition();
        // Two full swings as t goes from 0 to 1, at most 6 units either way: t = 0.125 gives 6 *
        // sin(pi / 2) = 6. The offset is 0 at both ends, so the loop repeats without a jump. Only
        // x is replaced; y stays as placed.
        p.x = 6.0f * std::sin(t * 6.2831853f * 2);
        icon->GetTransform().SetLocalPosition(p);
        // The state only ever sets the red, so the normal colour has to be put back by whoever
        // ends the warning.
        if (auto* image = icon->GetComponent<Image>()) image->SetColor(Color{1, 0.35f, 0.35f, 1});
    };
    warning.AddState(std::move(shake));

    // The tank count panel slides out from the left edge; only its button shows while hidden.
    constexpr float panelWidth = 420;
    // Shown, the panel starts at the screen's left edge: -360 + 210 = -150 for the centre, which
    // puts its right end at 60. The shaking monster icon reaches left to 120 - 20 - 6 = 94 and
    // stays clear of it.
    constexpr float shownX = -360 + panelWidth * 0.5f;
    // Hidden, the centre is at -150 - 420 + 56 = -514, so the right end lies at -304 and a strip
    // of 56 units stays on the screen. The 48 wide button sits in that strip, from -356 to -308.
    constexpr float hiddenX = shownX - panelWidth + 56;
    SceneObject& counts = bar.CreateChild("TankCountInfo");
    counts.GetTransform().SetLocalPosition({hiddenX, -45, 0});
    counts.GetTransform().SetSize({panelWidth, 60});
    Image& bg = Picture(counts, "BG", {0, -30}, {panelWidth, 110}, kCommon, "common_panel", Color{0, 0, 0, 0.55f}, true);
    Button& toggle = CommonButton(bg.Owner(), "Button", {panelWidth * 0.5f - 28, 0}, {48, 96}, "common_button_arrow", "", 20);
    Picture(toggle.Owner(), "image", {0, 0}, {28, 40}, kCommon, "icon_arrow");
    SceneObject& grid = bg.Owner().CreateChild("Grid");
    // Shifted left to keep the cells off the button. Six cells would cover -206 to 150 within the
    // panel, and the button begins at 158.
    grid.GetTransform().SetLocalPosition({-28, 0, 0});
    for (int i = 0; i < ConstValue::GAMESTART_DECK_LIMIT; ++i) {
        SceneObject& cell = grid.CreateChild("TankCount_" + std::to_string(i));
        cell.GetTransform().SetLocalPosition({-150 + 60.0f * static_cast<float>(i), 0, 0});
        cell.GetTransform().SetSize({56, 96});
        Picture(cell, "tankImage", {0, 14}, {50, 50}, "CommonCharacters", "char_0");
        Label(cell, "tankCount", {0, -30}, {56, 30}, "x0", 22);
        // Added last, when the cell's picture and label already exist.
        cell.AddComponent<TankCountInfoUI>();
    }
    auto& slide = counts.AddComponent<Animator>();
    // The two states run between the same two points in opposite directions. The hidden point is
    // also where the panel was placed above, so the first slide starts without a jump; change all
    // of them together.
    slide.AddState({"TankCountPanelShow", 0.25f, false, Vec3{hiddenX, -45, 0}, Vec3{shownX, -45, 0}, {}});
    slide.AddState({"TankCountPanelHide", 0.25f, false, Vec3{shownX, -45, 0}, Vec3{hiddenX, -45, 0}, {}});
}

void BuildBottomBar(SceneObject& panel) {
    // The bar reaches from the bottom of the screen up to kBottomBarTop: -390 + 640 = 250 high,
    // centred at -640 + 125 = -515.
    const float height = L::kBottomBarTop + 640;
    Image& bottom = Picture(panel, "BottomUI", {0, -640 + height * 0.5f}, {720, height}, kCommon, "common_bottombar", kBar, true);
    SceneObject& bar = bottom.Owner();

    Button& random = CommonButton(bar, "RandomButton", {0, 60}, {230, 104}, UIController::EnableRandomButtonImageString, "TANK", 34);
    FeeBox(random.Owner(), {0, -38}, "0");
    // At y = 72 with a height of 40, the box begins at 52, exactly the upper edge of the 104 high
    // button, so it never hides the label or the fee.
    Image& lack = Picture(random.Owner(), "LackGoldMessageBox", {0, 72}, {230, 40}, kCommon, "common_message_box",
                          Color{0.7f, 0.15f, 0.15f, 0.95f});
    Label(lack.Owner(), "Text", {0, 0}, {230, 40}, "", 24);
    // The box and both tags below start hidden with empty texts; they have to be filled in and
    // switched on when needed.
    lack.Owner().SetActive(false);
    // Tags over the fee: the first tanks cost nothing; a full grid takes no tank.
    Image& free = Picture(random.Owner(), UIController::kFreeTag, {0, -38}, {120, 34}, kCommon, "common_tag",
                          Color{0.2f, 0.65f, 0.25f, 1});
    Label(free.Owner(), "Text", {0, 0}, {120, 34}, "", 24);
    free.Owner().SetActive(false);
    Image& full = Picture(random.Owner(), UIController::kFullTag, {0, -38}, {170, 34}, kCommon, "common_tag",
                          Color{0.25f, 0.27f, 0.32f, 1});
    Label(full.Owner(), "Text", {0, 0}, {170, 34}, "", 22);
    full.Owner().SetActive(false);

    Button& refund = CommonButton(bar, "RefundButton", {250, 60}, {170, 90}, UIController::DisableButtonImageString, "SELL", 28);
    FeeBox(refund.Owner(), {0, -34}, "0");

    SceneObject& group = bar.CreateChild("UpgradeGroup");
    group.GetTransform().SetLocalPosition({0, -62, 0});
    for (int i = 0; i < ConstValue::GAMESTART_DECK_LIMIT; ++i) {
        // Faces 110 wide at steps of 120 leave gaps of 10; six of them run from -355 to 355 and
        // just fit the 720 wide bar. The face takes input because the Button is added straight to
        // its object.
        Image& face = Picture(group, "Upgrade_" + std::to_string(i), {-300 + 120.0f * static_cast<float>(i), 0}, {110, 110},
                              kCommon, "common_button_blue_square", Color::White(), true);
        SceneObject& b = face.Owner();
        b.AddComponent<Button>();
        Picture(b, "BG", {0, 0}, {100, 100}, kCommon, "common_slot_bg", Color{0, 0, 0, 0.25f});
        Picture(b, "TankImage", {0, 8}, {70, 70}, "CommonCharacters", "char_0");
        Label(b, "Count", {38, 38}, {30, 28}, "0", 22);
        Label(b, "Fee", {0, -40}, {100, 28}, "100", 22);
        // Covers the whole face but takes no input, so a press on a blocked upgrade still reaches
        // the button's object.
        Picture(b, "Block", {0, 0}, {110, 110}, kCommon, "common_block", Color{0, 0, 0, 0.55f});
        b.AddComponent<TankUpgradeButton>();
    }
}

// A boss's presence: the warning band when a boss wave starts, and the living boss's hit points
// just under the top bar. Neither takes presses.
void BuildBossParts(SceneObject& panel) {
    Image& band = Picture(panel, UIController::kBossWarning, {0, 230}, {720, 110}, kCommon, "common_band",
                          Color{0.75f, 0.08f, 0.08f, 0.85f});
    Picture(band.Owner(), "icon", {-250, 0}, {64, 64}, kCommon, "icon_skull");
    Label(band.Owner(), "Text", {30, 0}, {520, 80}, "", 46);
    band.Owner().SetActive(false);

    // The strip's centre is 34 below the top bar and its half height 22, which leaves 12 units
    // between them. It follows the bar if kTopBarBottom moves.
    Image& hp = Picture(panel, UIController::kBossHp, {0, L::kTopBarBottom - 34}, {520, 44}, kCommon, "common_panel",
                        Color{0, 0, 0, 0.6f});
    Picture(hp.Owner(), "icon", {-232, 0}, {36, 36}, kCommon, "icon_boss");
    // Set 20 to the right to make room for the icon: the icon ends at -214 and the bar begins at
    // -200.
    Image& track = Picture(hp.Owner(), "Bar", {20, 0}, {440, 22}, kCommon, "hpbar_bg", Color{0.1f, 0.1f, 0.12f, 1});
    Image& fill = Picture(track.Owner(), "Fill", {0, 0}, {440, 22}, kCommon, "hpbar_fill", Color{0.9f, 0.2f, 0.2f, 1});
    fill.SetFillMethod(Image::FillMethod::Horizontal);
    Label(track.Owner(), "Text", {0, 0}, {440, 22}, "", 18);
    hp.Owner().SetActive(false);
}

// The start banner: it covers the screen (and takes every press) until the battle starts.
void BuildBanner(SceneObject& panel) {
    Image& block = Picture(panel, "Block", {0, 0}, {720, 1280}, kCommon, "common_dim", Color{0, 0, 0, 0.45f}, true);
    Image& bgimage = Picture(block.Owner(), "bgimage", {0, 80}, {600, 200}, kCommon, "common_banner", Color{0.15f, 0.2f, 0.3f, 0.95f});
    SceneObject& countDown = bgimage.Owner().CreateChild("CountDown");
    Label(countDown, "CountDownTitle", {0, 0}, {560, 80}, "", 40);
    // The animator sits on the block and scales only the picture inside it, so the block keeps its
    // full size and goes on taking presses while the banner shrinks.
    auto& anim = block.Owner().AddComponent<Animator>();
    AnimatorState start;
    start.name = "StartAnim";
    start.length = 2.0f;
    // The banner pops in, holds, and shrinks away.
    start.sample = [](SceneObject& o, float t) {
        SceneObject* picture = o.FindChild("bgimage");
        if (!picture) return;
        // The scale climbs to 1 over the first 15 percent of t and falls back to 0 over the last:
        // t = 0.075 and t = 0.925 both give 0.5, and everything between 0.15 and 0.85 gives 1.
        const float s = t < 0.15f ? t / 0.15f : (t > 0.85f ? (1.0f - t) / 0.15f : 1.0f);
        picture->GetTransform().SetLocalScale({s, s, 1});
    };
    anim.AddState(std::move(start));
}

}  // namespace

void BattleHudBuilder::Build(SceneObject& uiCanvas) {
    SceneObject& panel = uiCanvas.CreateChild("UIPanel");
    panel.GetTransform().SetSize({720, 1280});
    BuildTopBar(panel);
    BuildBottomBar(panel);
    BuildBossParts(panel);
    // Built last so that it lies over the bars and the boss parts.
    BuildBanner(panel);
}
