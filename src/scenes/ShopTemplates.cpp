/*
 * Builds the shop page, the popups around it (fuel, piece rates, received rewards) and the desktop
 * store's purchase sheet. Each builder creates a tree, puts the component that drives it on the
 * root where there is one, and stores pointers to the parts whose text or state changes later.
 * Goods that can be unavailable are built twice on the same spot, as a live button and as a grey
 * panel, and both are handed to the component. The shop's sections come from Section, GoodsCard
 * and FreeOffer, which must be called in that order because each adds to what the one before it
 * made.
 */
#include "scenes/ShopTemplates.h"

#include <string>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "lobby/shop/Popup_FuelShop.h"
#include "lobby/shop/Popup_PieceRate.h"
#include "lobby/shop/Popup_Shop.h"
#include "lobby/shop/ShopDailySaleItem.h"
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

// Shared by the registration and by the reward popup's goBaseSlot, so both name the same template.
constexpr const char* kShopRewardSlot = "Prefabs/Popup/RewardSlot";

// Adds the popup component to the root and turns duplicates off, so the popups made through here
// have the same rule for being opened twice.
template <typename P>
P& ShopPopup(SceneObject& root) {
    auto& popup = root.AddComponent<P>();
    popup.EnableDuplicate = false;
    return popup;
}

// For buttons made by PopupKit, which have a child named "Text" with a text component; the result
// is dereferenced without a test, so do not pass a button lacking either.
engine::Text& ShopButtonText(CustomUI::CommonButton& button) {
    return *button.Owner().FindChild("Text")->GetComponent<engine::Text>();
}

// ---- fuel shop ----

std::unique_ptr<SceneObject> BuildFuelShop() {
    auto root = K::Root("Popup_FuelShop");
    SceneObject& context = K::Context(*root, {0, 40}, {620, 640});
    auto& popup = ShopPopup<Popup_FuelShop>(*root);
    popup.close = &K::CloseButton(context, "close");
    K::Localized(context, "Title", {0, 260}, {440, 60}, E_LocalizeKey::FuelShop, 38);

    // Left card: fuel for gems.
    SceneObject& gemCard = UiFactory::Panel(context, "GemCard", {-150, 10}, {270, 380}, "common_slot_bg").Owner();
    K::Picture(gemCard, "Icon", {0, 80}, {120, 120}, "common_icon_energy");
    popup.text_gem_chargeCount = &K::Label(gemCard, "text_gem_chargeCount", {0, -10}, {240, 50}, "", 34);
    popup.buyGem = &K::Button(gemCard, "buyGem", {0, -120}, {220, 84}, "common_button_green_square");
    K::Picture(popup.buyGem->Owner(), "GemIcon", {-60, 0}, {44, 44}, "common_icon_gem");
    // The gem price is written once, while the template is built, from the shared constant; the
    // amount of fuel is a separate label that the popup fills in.
    ShopButtonText(*popup.buyGem).SetText(std::to_string(ConstValue::FUEL_SHOP_GEM_PRICE));
    // Moved right to make room for the gem icon, which covers x from -82 to -38 on the button.
    ShopButtonText(*popup.buyGem).Owner().GetTransform().SetLocalPosition({24, 0, 0});

    // Right card: fuel for a video.
    SceneObject& adsCard = UiFactory::Panel(context, "AdsCard", {150, 10}, {270, 380}, "common_slot_bg").Owner();
    K::Picture(adsCard, "Icon", {0, 80}, {120, 120}, "common_icon_energy");
    popup.text_ads_chargeCount = &K::Label(adsCard, "text_ads_chargeCount", {0, -10}, {240, 50}, "", 34);
    popup.buyAdsOn = &K::Button(adsCard, "buyAdsOn", {0, -120}, {220, 84}, "common_button_yellow_square");
    K::Picture(popup.buyAdsOn->Owner(), "VideoIcon", {0, 0}, {56, 56}, "common_icon_video");
    ShopButtonText(*popup.buyAdsOn).SetText("");
    // The grey panel has the same place and size as buyAdsOn and carries the waiting time. It is a
    // plain panel without a button component, so it has no click action; move or resize the two
    // together.
    SceneObject& off = UiFactory::Panel(adsCard, "buyAdsOff", {0, -120}, {220, 84}, "common_button_gray_square").Owner();
    popup.buyAdsOff = &off;
    popup.text_remainTime = &K::Label(off, "text_remainTime", {0, 0}, {200, 60}, "", 30, Color::White());
    // This one belongs to the context, not to the right card, so it is centred beneath both cards,
    // whose lower edges are at -180.
    popup.text_remainCount = &K::Label(context, "text_remainCount", {0, -240}, {520, 50}, "", 28, K::kSoftInk);
    return root;
}

// ---- common reward ----

std::unique_ptr<SceneObject> BuildRewardSlot() {
    // This slot has no component with pointers to its parts, so the child names "icon" and
    // "text_count" are what identify them; treat those names as part of the template.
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
    auto& popup = ShopPopup<Popup_CommonReward>(*root);
    popup.close = &K::CloseButton(context, "close");
    popup.text_title = &K::Label(context, "text_title", {0, 220}, {520, 60}, "", 40);
    popup.text_desc = &K::Label(context, "text_desc", {0, 150}, {560, 60}, "", 26, K::kSoftInk);
    // The colour has an alpha of 0, so this panel shows nothing itself; it marks out the window
    // through which the rewards are seen.
    engine::Image& viewport = UiFactory::Panel(context, "sr", {0, -10}, {600, 200}, "", Color{1, 1, 1, 0});
    auto& view = viewport.Owner().AddComponent<engine::ScrollView>();
    // Rewards form a single row, so the list moves sideways only.
    view.vertical = false;
    SceneObject& content = viewport.Owner().CreateChild("tsRoot");
    // The content starts as wide as the window. Four slots of 130 take 520 of the 600 units, while
    // a fifth brings the row to 650, more than the window shows.
    content.GetTransform().SetSize({600, 190});
    view.SetContent(&content);
    popup.sr = &view;
    popup.tsRoot = &content;
    // The popup gets the path of the slot template, so that template has to be registered as well
    // for this popup to work.
    popup.goBaseSlot = kShopRewardSlot;
    popup.confirm = &K::TextButton(context, "confirm", {0, -200}, {260, 90}, "common_button_green_square",
                                   E_LocalizeKey::Confirm);
    return root;
}

// ---- shop ----

constexpr float kPageWidth = 680;
constexpr Color kSection{0.97f, 0.94f, 0.88f, 1.0f};
constexpr Color kGold{1.0f, 0.86f, 0.35f, 1.0f};

// Makes one titled block of the page, 680 wide and as high as asked. Its position is always {0,
// 0}: placing the blocks one under another is not done by this function.
SceneObject& Section(SceneObject& content, const std::string& name, float height, E_LocalizeKey title) {
    SceneObject& section = UiFactory::Panel(content, name, {0, 0}, {kPageWidth, height}, "common_panel", kSection).Owner();
    // The section's background takes no touches, so it does not catch a drag meant for the
    // scrolling page behind it.
    section.GetComponent<engine::Image>()->raycastTarget = false;
    // The title is placed by its centre. Half of 680 less 130 gives x = -210, so the 240-wide
    // label starts 10 units inside the left edge; in a 330-high section it sits at y = 131, with
    // its top 10 units below the section's.
    K::Localized(section, "Title", {-kPageWidth / 2 + 130, height / 2 - 34}, {240, 48}, title, 32);
    return section;
}

// A card of goods: its picture, the amount, and a buy button with a price (and a currency icon).
struct Card {
    // Plain pointers to parts owned by the card's tree. The struct itself can be dropped once they
    // have been copied to the popup.
    CustomUI::CommonButton* buy;
    engine::Text* count;
    engine::Text* price;
    SceneObject* root;
};

// Builds a 200 x 250 card. With a currency the button gets an icon and its price moves aside; with
// nullptr, as for free offers and goods sold for money, the price stays in the middle.
Card GoodsCard(SceneObject& parent, const std::string& name, Vec2 at, const std::string& icon, const char* currency,
               const char* buttonSprite = "common_button_green_square") {
    SceneObject& card = UiFactory::Panel(parent, name, at, {200, 250}, "common_slot_bg").Owner();
    K::Picture(card, "icon", {0, 45}, {110, 110}, icon);
    engine::Text& count = K::Label(card, "text_count", {0, -30}, {190, 40}, "", 28);
    CustomUI::CommonButton& buy = K::Button(card, "buy", {0, -88}, {180, 64}, buttonSprite, 26);
    // The price is the button's own label, so it is hidden together with the button.
    engine::Text& price = ShopButtonText(buy);
    if (currency) {
        K::Picture(buy.Owner(), "currency", {-60, 0}, {34, 34}, currency);
        // The icon covers x from -77 to -43 on the button, so the price moves 18 units to the
        // right to keep clear of it.
        price.Owner().GetTransform().SetLocalPosition({18, 0, 0});
    }
    return {&buy, &count, &price, &card};
}

// Turns a finished goods card into an offer paid for by watching a video. The card must have been
// made without a currency icon, because the video icon goes on the same spot.
void FreeOffer(SceneObject& card, Card& c, Popup_Shop::AdsOffer& offer) {
    offer.freeButton = c.buy;
    K::Picture(c.buy->Owner(), "video", {-60, 0}, {40, 40}, "common_icon_video");
    c.price->SetText("Free");
    // It has the place and size that GoodsCard gives the buy button, {0, -88} and 180 x 64, so it
    // covers the button exactly when shown. A change there has to be repeated here.
    SceneObject& off = UiFactory::Panel(card, "buyAdsOff", {0, -88}, {180, 64}, "common_button_gray_square").Owner();
    offer.offState = &off;
    // The waiting time is a child of the grey panel and disappears with it, whereas the count and
    // the limit below belong to the card and stay in both states.
    offer.text_time = &K::Label(off, "text_time", {0, 0}, {170, 50}, "", 26, Color::White());
    offer.text_count = &K::Label(card, "text_adsCount", {70, 105}, {50, 34}, "", 24, Color{0.8f, 0.2f, 0.2f, 1});
    offer.text_limit = &K::Label(card, "text_limit", {0, -145}, {200, 26}, "", 18, K::kSoftInk);
}

// Builds one daily sale item as a separate tree and returns its ownership; the caller attaches it.
// The live and the grey side each have a price group and a "Free" label, so the item can show four
// combinations.
std::unique_ptr<SceneObject> BuildDailySlot(SceneObject& parent, int i, Vec2 at) {
    (void)parent;
    auto slot = SceneObject::Create("dailyitem" + std::to_string(i));
    slot->GetTransform().SetLocalPosition({at.x, at.y, 0});
    slot->GetTransform().SetSize({200, 260});
    auto& item = slot->AddComponent<ShopDailySaleItem>();
    UiFactory::Panel(*slot, "Frame", {0, 0}, {200, 260}, "common_slot_bg").raycastTarget = false;
    item.text_name = &K::Label(*slot, "text_name", {0, 105}, {190, 36}, "", 24);
    item.icon = &K::Picture(*slot, "icon", {0, 35}, {100, 100}, "common_icon_piece");
    item.text_count = &K::Label(*slot, "text_count", {0, -35}, {190, 36}, "", 28);
    item.buyon = &K::Button(*slot, "buyon", {0, -92}, {180, 64}, "common_button_green_square", 26);
    SceneObject& priceOn = item.buyon->Owner();
    ShopButtonText(*item.buyon).SetText("");
    // An empty object that groups the icon and the price, so that both can be switched off in one
    // step when the item is free.
    item.goPriceOn = &priceOn.CreateChild("goPriceOn");
    // Kept as an object and not as an image, so what the item holds here is the icon as a whole.
    item.priceIconOn = &K::Picture(*item.goPriceOn, "priceIconOn", {-55, 0}, {34, 34}, "common_icon_gold").Owner();
    item.text_priceOn = &K::Label(*item.goPriceOn, "text_priceOn", {18, 0}, {110, 50}, "", 26, Color::White());
    // It lies over the price group, so just one of the two should be visible at a time.
    item.freeOn = &K::Label(priceOn, "freeOn", {0, 0}, {170, 50}, "Free", 26, Color::White()).Owner();
    SceneObject& off = UiFactory::Panel(*slot, "buyoff", {0, -92}, {180, 64}, "common_button_gray_square").Owner();
    // Mirrors the live button's place and size. Its parts have the same layout as those above, so
    // the price does not jump when the item changes state.
    item.buyoff = &off;
    item.goPriceOff = &off.CreateChild("goPriceOff");
    item.priceIconOff = &K::Picture(*item.goPriceOff, "priceIconOff", {-55, 0}, {34, 34}, "common_icon_gold").Owner();
    item.text_priceOff = &K::Label(*item.goPriceOff, "text_priceOff", {18, 0}, {110, 50}, "", 26, Color::White());
    item.freeOff = &K::Label(off, "freeOff", {0, 0}, {170, 50}, "Free", 26, Color::White()).Owner();
    // A child of the grey panel, so the check appears with it and needs no pointer of its own.
    K::Picture(off, "soldOut", {60, 22}, {34, 34}, "common_icon_check");
    return slot;
}

// Builds the page from top to bottom: packages, daily sale, pieces, event pieces, gold and gems.
// Goods of one kind are stored in arrays, and an index means the same item in each array of that
// kind.
std::unique_ptr<SceneObject> BuildShop() {
    auto root = K::Root("Popup_Shop");
    UiFactory::Panel(*root, "Background", {0, 0}, {720, 1280}, "lobby_bg", Color{0.93f, 0.89f, 0.80f, 1});
    auto& popup = ShopPopup<Popup_Shop>(*root);
    // The page scrolls between the lobby's top and bottom bars.
    engine::Image& viewport = UiFactory::Panel(*root, "ScrollView", {0, -20}, {720, 940}, "", Color{1, 1, 1, 0});
    auto& view = viewport.Owner().AddComponent<engine::ScrollView>();
    view.horizontal = false;
    SceneObject& content = viewport.Owner().CreateChild("rtf");
    // With the pivot at the top centre, a change of the content's height moves its lower edge and
    // leaves the top where it is.
    content.GetTransform().SetPivot({0.5f, 1.0f});
    content.GetTransform().SetSize({720, 2000});
    // 470 is half the window's height of 940, so the page starts with its top edge on the window's
    // top edge. The two numbers must change together.
    content.GetTransform().SetLocalPosition({0, 470, 1});
    view.SetContent(&content);
    popup.rtf = &content;

    // Packages.
    SceneObject& packages = Section(content, "Package", 330, E_LocalizeKey::Shop);
    SceneObject& p1 = UiFactory::Panel(packages, "goPackage1", {-165, -20}, {320, 260}, "common_panel", Color{0.75f, 0.88f, 1, 1}).Owner();
    popup.goPackage1 = &p1;
    popup.sprite_PackageTextImg1 = {"common_banner", "common_banner"};
    popup.sprite_PackageTextImg2 = {"common_banner", "common_banner"};
    popup.sprite_PackageTextImgTag = {"common_icon_star", "common_icon_star"};
    popup.image_package1Text = &K::Picture(p1, "image_package1Text", {0, 95}, {280, 50}, "common_banner");
    K::Label(popup.image_package1Text->Owner(), "Text", {0, 0}, {270, 44}, "Weekly gems", 26);
    popup.image_packageTag = &K::Picture(p1, "image_packageTag", {130, 110}, {50, 50}, "common_icon_star");
    K::Picture(p1, "Gems", {0, 20}, {100, 100}, "common_icon_store_gem3");
    // The amounts on both packages are fixed texts, so they do not follow a change in what a
    // package gives.
    K::Label(p1, "Amount", {0, -45}, {280, 40}, "3,000", 30);
    popup.button_package1 = &K::Button(p1, "button_package1", {0, -95}, {220, 60}, "common_button_green_square", 26);
    // Entry 0 is the price on the live button and entry 1, set below, the one on the grey "bought"
    // panel. Both need the price, since either may be the one showing.
    popup.text_package1Price[0] = &ShopButtonText(*popup.button_package1);
    SceneObject& bought = UiFactory::Panel(p1, "goPackage1Bought", {0, -95}, {220, 60}, "common_button_gray_square").Owner();
    popup.goPackage1Bought = &bought;
    popup.text_package1Price[1] = &K::Label(bought, "text_price", {0, 0}, {200, 50}, "", 26, Color{0.85f, 0.85f, 0.85f, 1});
    K::Picture(bought, "check", {85, 18}, {34, 34}, "common_icon_check");
    SceneObject& p2 = UiFactory::Panel(packages, "goPackage2", {165, -20}, {320, 260}, "common_panel", Color{1, 0.85f, 0.75f, 1}).Owner();
    popup.goPackage2 = &p2;
    popup.image_package2Text = &K::Picture(p2, "image_package2Text", {0, 95}, {280, 50}, "common_banner");
    K::Label(popup.image_package2Text->Owner(), "Text", {0, 0}, {270, 44}, "Starter pack", 26);
    K::Picture(p2, "Gems", {-90, 25}, {70, 70}, "common_icon_store_gem2");
    K::Picture(p2, "Gold", {0, 25}, {70, 70}, "common_icon_store_gold3");
    K::Picture(p2, "Pieces", {90, 25}, {70, 70}, "common_icon_piece04");
    // The three numbers stand in the order of the pictures above: gems, gold, pieces.
    K::Label(p2, "Amount", {0, -35}, {300, 36}, "300 + 350k + 30", 24);
    popup.button_package2 = &K::Button(p2, "button_package2", {0, -95}, {220, 60}, "common_button_green_square", 26);
    popup.text_package2Price = &ShopButtonText(*popup.button_package2);

    // Daily sale.
    SceneObject& daily = Section(content, "Daily", 370, E_LocalizeKey::ShopClear);
    // Section always makes a title. Here text_dailyClear takes over the heading line, so the title
    // is hidden to avoid two texts at the top.
    daily.FindChild("Title")->SetActive(false);
    popup.text_dailyClear = &K::Label(daily, "text_dailyClear", {-130, 150}, {380, 44}, "", 26);
    popup.button_dailyReset = &K::Button(daily, "button_dailyReset", {240, 150}, {160, 54}, "common_button_yellow_square", 22);
    ShopButtonText(*popup.button_dailyReset).SetText("");
    K::Picture(popup.button_dailyReset->Owner(), "video", {-30, 0}, {36, 36}, "common_icon_video");
    K::Picture(popup.button_dailyReset->Owner(), "refresh", {25, 0}, {36, 36}, "common_icon_refresh");
    // Same place and size as the reset button, which it replaces while the reset is waiting.
    SceneObject& resetOff = UiFactory::Panel(daily, "goDailyResetOff", {240, 150}, {160, 54}, "common_button_gray_square").Owner();
    popup.goDailyResetOff = &resetOff;
    popup.text_dailyResetTime = &K::Label(resetOff, "text_dailyResetTime", {0, 0}, {150, 44}, "", 24, Color::White());
    for (int i = 0; i < 3; ++i) {
        // The x positions are -220, 0 and 220, so 200-wide items have gaps of 20 and end 20 units
        // inside the 680-wide section.
        std::unique_ptr<SceneObject> slot = BuildDailySlot(daily, i, {-220.0f + 220.0f * i, -30});
        // The pointer must be taken before the move on the next line, which leaves slot empty. The
        // component stays valid because the object itself is handed on, not copied.
        popup.dailyitem[static_cast<std::size_t>(i)] = slot->GetComponent<ShopDailySaleItem>();
        daily.AddChild(std::move(slot));
    }

    // Piece boxes and the event boxes.
    SceneObject& pieces = Section(content, "Piece", 330, E_LocalizeKey::piece);
    popup.button_pieceRate = &K::Button(pieces, "button_pieceRate", {280, 130}, {56, 56}, "common_button_blue_circle", 26);
    ShopButtonText(*popup.button_pieceRate).SetText("?");
    for (int i = 0; i < 2; ++i) {
        Card c = GoodsCard(pieces, "PieceBox" + std::to_string(i), {-120.0f + 240.0f * i, -30},
                           i == 0 ? "common_icon_store_box1" : "common_icon_store_box2", "common_icon_gem");
        popup.button_piece[static_cast<std::size_t>(i)] = c.buy;
        // GoodsCard's amount label serves as the name here, which is why it is moved and given a
        // smaller font below.
        popup.text_pieceName[static_cast<std::size_t>(i)] = c.count;
        popup.text_piecePrice[static_cast<std::size_t>(i)] = c.price;
        c.count->Owner().GetTransform().SetLocalPosition({0, -25, 0});
        c.count->SetFontSize(22);
    }
    SceneObject& event = Section(content, "goEventPiece", 360, E_LocalizeKey::piece);
    event.FindChild("Title")->GetComponent<engine::Text>()->SetText("Piece event");
    popup.goEventPiece = &event;
    popup.text_eventDuration = &K::Label(event, "text_eventDuration", {150, 145}, {340, 40}, "", 24, K::kSoftInk);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        Card c = GoodsCard(event, "EventBox" + std::to_string(i), {-220.0f + 220.0f * i, -35}, "common_icon_store_box2",
                           "common_icon_gem");
        // The card is made taller after it was built. Its parts keep their offsets from the
        // centre, so the 20 extra units show as 10 at the top and 10 at the bottom.
        c.root->GetTransform().SetSize({200, 270});
        // Card has no pointer to the picture, so it is looked up by the name GoodsCard gave it;
        // renaming that child would break this line.
        popup.image_eventPiece[k] = c.root->FindChild("icon")->GetComponent<engine::Image>();
        popup.text_eventPieceName[k] = c.count;
        // Two and a half times the height of the usual label's box and, with the smaller font,
        // room for a text longer than an amount.
        c.count->Owner().GetTransform().SetSize({196, 80});
        c.count->Owner().GetTransform().SetLocalPosition({0, -35, 0});
        c.count->SetFontSize(18);
        popup.button_eventPiece[k] = c.buy;
        popup.text_eventPiecePrice[k] = c.price;
        // Placed over the buy button of GoodsCard and attached to the card's root, not to the
        // button, so it can be shown while the button is hidden.
        SceneObject& off = UiFactory::Panel(*c.root, "goEventPieceOff", {0, -88}, {180, 64}, "common_button_gray_square").Owner();
        K::Label(off, "soldOut", {0, 0}, {170, 50}, "Sold out", 24, Color::White());
        popup.goEventPieceOff[k] = &off;
    }

    // Gold for gems, gems for money, and the free offers.
    SceneObject& gold = Section(content, "Gold", 350, E_LocalizeKey::Gold);
    SceneObject& gem = Section(content, "Gem", 350, E_LocalizeKey::Gem);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Arrays and object names count from 0 but pictures from 1: i = 0 makes "Gold0" with
        // common_icon_store_gold1.
        const std::string n = std::to_string(i + 1);
        // The first gold card is the free offer, so it gets no currency and a yellow button; the
        // other two cost gems.
        Card g = GoodsCard(gold, "Gold" + std::to_string(i), {-220.0f + 220.0f * i, -20}, "common_icon_store_gold" + n,
                           i == 0 ? nullptr : "common_icon_gem", i == 0 ? "common_button_yellow_square" : "common_button_green_square");
        popup.button_gold[k] = g.buy;
        popup.text_goldCount[k] = g.count;
        // For i = 0 the price label becomes the "Free" text of the offer, so text_goldPrice is
        // filled for entries 1 and 2 only. The gem cards below follow the same rule.
        if (i == 0)
            FreeOffer(*g.root, g, popup.goldAds);
        else
            popup.text_goldPrice[k] = g.price;
        // Gems are bought with money, so no card of this row has a currency icon, and the price
        // text stands alone in the middle.
        Card m = GoodsCard(gem, "Gem" + std::to_string(i), {-220.0f + 220.0f * i, -20}, "common_icon_store_gem" + n,
                           nullptr, i == 0 ? "common_button_yellow_square" : "common_button_green_square");
        // GoodsCard calls every button "buy"; here they become "buyGem_free", "buyGem1" and
        // "buyGem2", so each can be told apart by name.
        m.buy->Owner().SetName(i == 0 ? "buyGem_free" : "buyGem" + std::to_string(i));
        popup.button_gem[k] = m.buy;
        popup.text_gemCount[k] = m.count;
        if (i == 0)
            FreeOffer(*m.root, m, popup.gemAds);
        else
            popup.text_gemPrice[k] = m.price;
    }
    return root;
}

std::unique_ptr<SceneObject> BuildPieceRate() {
    auto root = K::Root("Popup_PieceRate");
    SceneObject& context = K::Context(*root, {0, 40}, {600, 760});
    auto& popup = ShopPopup<Popup_PieceRate>(*root);
    popup.close = &K::CloseButton(context, "close");
    K::Localized(context, "Title", {0, 320}, {440, 60}, E_LocalizeKey::ratetitle, 38);
    // One large label takes the whole list of rates. Centred at -20 and 600 high, it ends at 280,
    // just below the title, whose lower edge is at 290.
    popup.text_info = &K::Label(context, "text_info", {0, -20}, {540, 600}, "", 24, K::kSoftInk);
    return root;
}

// ---- the desktop store's purchase sheet ----

// Above the popups and the loading block, as the store's own window would be.
constexpr int kStoreSortOrder = 90;

std::unique_ptr<SceneObject> BuildPurchaseScreen() {
    // The sheet is a canvas of its own and not a popup root, because its sort order has to be set
    // apart from that of the popup canvas.
    auto root = UiFactory::Canvas("PurchaseScreen", kStoreSortOrder);
    auto& screen = root->AddComponent<PurchaseScreen>();
    // Covers the whole 720 x 1280 screen, so what lies behind the sheet is darkened on all sides.
    UiFactory::Panel(*root, "Dim", {0, 0}, {720, 1280}, "common_dim", Color{0, 0, 0, 0.55f});
    // 440 high and centred at -420, so it reaches from -200 down to -640, the lower edge of the
    // screen.
    SceneObject& sheet = UiFactory::Panel(*root, "Sheet", {0, -420}, {720, 440}, "common_panel").Owner();
    K::Label(sheet, "Store", {0, 170}, {640, 50}, "Desktop store", 26, K::kSoftInk);
    screen.text_title = &K::Label(sheet, "text_title", {0, 100}, {640, 70}, "", 40);
    screen.text_price = &K::Label(sheet, "text_price", {0, 20}, {640, 60}, "", 34);
    K::Label(sheet, "Note", {0, -40}, {640, 40}, "A stand-in store: no money changes hands", 22, K::kSoftInk);
    // These are plain engine buttons without the CommonButton component, unlike the shop's own,
    // because the screen's fields take the engine type.
    screen.buy = &UiFactory::MakeButton(sheet, "Buy", {140, -130}, {240, 90}, "common_button_green_square", "Buy", 34);
    screen.cancel =
        &UiFactory::MakeButton(sheet, "Cancel", {-140, -130}, {240, 90}, "common_button_gray_square", "Cancel", 34);
    return root;
}

}  // namespace

void RegisterShopTemplates(engine::Resources& resources) {
    // Shortens the four popup registrations, whose paths come from their kind. The builder is
    // taken as a plain function pointer, so a function that captures state cannot be passed.
    auto add = [&resources](E_POPUP kind, std::unique_ptr<SceneObject> (*build)()) {
        resources.RegisterTemplate(PopupController::TemplatePath(kind), build);
    };
    add(E_POPUP::FuelShop, BuildFuelShop);
    add(E_POPUP::CommonReward, BuildCommonReward);
    add(E_POPUP::Shop, BuildShop);
    add(E_POPUP::PieceRate, BuildPieceRate);
    // The last two are not popup kinds and have no TemplatePath, so they are registered under the
    // constants their users refer to.
    resources.RegisterTemplate(kShopRewardSlot, BuildRewardSlot);
    resources.RegisterTemplate(std::string(DesktopStore::kScreenTemplate), BuildPurchaseScreen);
}
