#include "scenes/ShopTemplates.h"

#include <string>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "lobby/shop/Popup_FuelShop.h"
#include "online/DesktopStore.h"
#include "online/PurchaseScreen.h"
#include "scenes/PopupKit.h"
#include "scenes/UiFactory.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Popup_CommonReward.h"

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using K = PopupKit;

namespace {

constexpr const char* kRewardSlot = "Prefabs/Popup/RewardSlot";

template <typename P>
P& Popup(SceneObject& root) {
    auto& popup = root.AddComponent<P>();
    popup.EnableDuplicate = false;
    return popup;
}

engine::Text& ButtonText(CustomUI::CommonButton& button) {
    return *button.Owner().FindChild("Text")->GetComponent<engine::Text>();
}

// ---- fuel shop ----

std::unique_ptr<SceneObject> BuildFuelShop() {
    auto root = K::Root("Popup_FuelShop");
    SceneObject& context = K::Context(*root, {0, 40}, {620, 640});
    auto& popup = Popup<Popup_FuelShop>(*root);
    popup.close = &K::CloseButton(context, "close");
    K::Localized(context, "Title", {0, 260}, {440, 60}, E_LocalizeKey::FuelShop, 38);

    // Left card: fuel for gems.
    SceneObject& gemCard = UiFactory::Panel(context, "GemCard", {-150, 10}, {270, 380}, "common_slot_bg").Owner();
    K::Picture(gemCard, "Icon", {0, 80}, {120, 120}, "common_icon_energy");
    popup.text_gem_chargeCount = &K::Label(gemCard, "text_gem_chargeCount", {0, -10}, {240, 50}, "", 34);
    popup.buyGem = &K::Button(gemCard, "buyGem", {0, -120}, {220, 84}, "common_button_green_square");
    K::Picture(popup.buyGem->Owner(), "GemIcon", {-60, 0}, {44, 44}, "common_icon_gem");
    ButtonText(*popup.buyGem).SetText(std::to_string(ConstValue::FUEL_SHOP_GEM_PRICE));
    ButtonText(*popup.buyGem).Owner().GetTransform().SetLocalPosition({24, 0, 0});

    // Right card: fuel for a video.
    SceneObject& adsCard = UiFactory::Panel(context, "AdsCard", {150, 10}, {270, 380}, "common_slot_bg").Owner();
    K::Picture(adsCard, "Icon", {0, 80}, {120, 120}, "common_icon_energy");
    popup.text_ads_chargeCount = &K::Label(adsCard, "text_ads_chargeCount", {0, -10}, {240, 50}, "", 34);
    popup.buyAdsOn = &K::Button(adsCard, "buyAdsOn", {0, -120}, {220, 84}, "common_button_yellow_square");
    K::Picture(popup.buyAdsOn->Owner(), "VideoIcon", {0, 0}, {56, 56}, "common_icon_video");
    ButtonText(*popup.buyAdsOn).SetText("");
    SceneObject& off = UiFactory::Panel(adsCard, "buyAdsOff", {0, -120}, {220, 84}, "common_button_gray_square").Owner();
    popup.buyAdsOff = &off;
    popup.text_remainTime = &K::Label(off, "text_remainTime", {0, 0}, {200, 60}, "", 30, Color::White());
    popup.text_remainCount = &K::Label(context, "text_remainCount", {0, -240}, {520, 50}, "", 28, K::kSoftInk);
    return root;
}

// ---- common reward ----

std::unique_ptr<SceneObject> BuildRewardSlot() {
    auto slot = SceneObject::Create("RewardSlot");
    slot->GetTransform().SetSize({130, 170});
    UiFactory::Panel(*slot, "Frame", {0, 0}, {130, 170}, "common_slot_bg").raycastTarget = false;
    K::Picture(*slot, "icon", {0, 20}, {110, 110}, "common_icon_gold");
    K::Label(*slot, "text_count", {0, -60}, {130, 40}, "", 28);
    return slot;
}

std::unique_ptr<SceneObject> BuildCommonReward() {
    auto root = K::Root("Popup_CommonReward");
    SceneObject& context = K::Context(*root, {0, 60}, {640, 560});
    auto& popup = Popup<Popup_CommonReward>(*root);
    popup.close = &K::CloseButton(context, "close");
    popup.text_title = &K::Label(context, "text_title", {0, 220}, {520, 60}, "", 40);
    popup.text_desc = &K::Label(context, "text_desc", {0, 150}, {560, 60}, "", 26, K::kSoftInk);
    engine::Image& viewport = UiFactory::Panel(context, "sr", {0, -10}, {600, 200}, "", Color{1, 1, 1, 0});
    auto& view = viewport.Owner().AddComponent<engine::ScrollView>();
    view.vertical = false;
    SceneObject& content = viewport.Owner().CreateChild("tsRoot");
    content.GetTransform().SetSize({600, 190});
    view.SetContent(&content);
    popup.sr = &view;
    popup.tsRoot = &content;
    popup.goBaseSlot = kRewardSlot;
    popup.confirm = &K::TextButton(context, "confirm", {0, -200}, {260, 90}, "common_button_green_square",
                                   E_LocalizeKey::Confirm);
    return root;
}

// ---- the desktop store's purchase sheet ----

// Above the popups and the loading block, as the store's own window would be.
constexpr int kStoreSortOrder = 90;

std::unique_ptr<SceneObject> BuildPurchaseScreen() {
    auto root = UiFactory::Canvas("PurchaseScreen", kStoreSortOrder);
    auto& screen = root->AddComponent<PurchaseScreen>();
    UiFactory::Panel(*root, "Dim", {0, 0}, {720, 1280}, "common_dim", Color{0, 0, 0, 0.55f});
    SceneObject& sheet = UiFactory::Panel(*root, "Sheet", {0, -420}, {720, 440}, "common_panel").Owner();
    K::Label(sheet, "Store", {0, 170}, {640, 50}, "Desktop store", 26, K::kSoftInk);
    screen.text_title = &K::Label(sheet, "text_title", {0, 100}, {640, 70}, "", 40);
    screen.text_price = &K::Label(sheet, "text_price", {0, 20}, {640, 60}, "", 34);
    K::Label(sheet, "Note", {0, -40}, {640, 40}, "A stand-in store: no money changes hands", 22, K::kSoftInk);
    screen.buy = &UiFactory::MakeButton(sheet, "Buy", {140, -130}, {240, 90}, "common_button_green_square", "Buy", 34);
    screen.cancel =
        &UiFactory::MakeButton(sheet, "Cancel", {-140, -130}, {240, 90}, "common_button_gray_square", "Cancel", 34);
    return root;
}

}  // namespace

void RegisterShopTemplates(engine::Resources& resources) {
    auto add = [&resources](E_POPUP kind, std::unique_ptr<SceneObject> (*build)()) {
        resources.RegisterTemplate(PopupController::TemplatePath(kind), build);
    };
    add(E_POPUP::FuelShop, BuildFuelShop);
    add(E_POPUP::CommonReward, BuildCommonReward);
    resources.RegisterTemplate(kRewardSlot, BuildRewardSlot);
    resources.RegisterTemplate(std::string(DesktopStore::kScreenTemplate), BuildPurchaseScreen);
}
