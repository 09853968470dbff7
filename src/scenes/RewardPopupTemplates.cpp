/*
 * Builds the daily gift popup, the stage reward page and the slot that page uses for one reward.
 * The popup components sit on the roots and get pointers to the parts they change later, with
 * lists filled in display order, so the position in a list is what links a part to its day, gift
 * or chapter. GiftDay also connects its claim button to the popup that owns it. The stage reward
 * page does not contain reward slots: it is given the slot's template path, which
 * RegisterRewardPopupTemplates must register under the same constant.
 */
#include "scenes/RewardPopupTemplates.h"

#include <string>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/ChapterRewardItem.h"
#include "lobby/DailyGiftSlot.h"
#include "lobby/Popup_DailyReward.h"
#include "lobby/Popup_StageReward.h"
#include "player/RemainTimeText.h"
#include "scenes/PopupKit.h"
#include "scenes/UiFactory.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/RewardScroll.h"

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using K = PopupKit;

namespace {

// Used both to register the slot and as the popup's goRewardSlotBase, so the two cannot drift
// apart.
constexpr const char* kStageRewardSlot = "Prefabs/Popup/StageRewardSlot";
// Pictures are numbered from 1, so this asks for worldmap_chapter1 to worldmap_chapter5; raising
// it needs a sprite for each new number.
constexpr int kChapterPictures = 5;

// ---- daily gift ----

DailyGiftSlot& GiftDay(SceneObject& context, Popup_DailyReward& popup, int day, Vec2 position, Vec2 size) {
    // Builds one day's card: a day label, three gift rows and a strip at the bottom that has three
    // forms, claim button, check mark or waiting time. Sizes follow the card, so the double-width
    // seventh day uses the same code.
    engine::Image& face = UiFactory::Panel(context, "slot" + std::to_string(day), position, size, "common_slot_bg",
                                           Color{0.95f, 0.95f, 0.98f, 1});
    face.SetSprite({K::kCommon, "common_slot_bg"});
    face.raycastTarget = false;
    SceneObject& o = face.Owner();
    auto& slot = o.AddComponent<DailyGiftSlot>();
    const float top = size.y * 0.5f;
    slot.text_day = &K::Label(o, "text_day", {0, top - 24}, {size.x - 10, 36}, "", 24);
    // The three lists grow together, so index k means the same gift row in each. With a 330-high
    // card top is 165 and the rows are centred at 85, 23 and -39; rows 58 high at a step of 62
    // leave 4 units between them.
    for (int k = 0; k < 3; ++k) {
        SceneObject& group = o.CreateChild("go_Gift" + std::to_string(k));
        group.GetTransform().SetLocalPosition({0, top - 80 - 62.0f * static_cast<float>(k), 0});
        group.GetTransform().SetSize({size.x - 10, 58});
        // The row is kept as an object of its own, so an unused gift can be hidden with its
        // picture and count in one step.
        slot.go_Gift.emplace_back(&group);
        slot.img_gift.emplace_back(&K::Picture(group, "img_gift", {-32, 0}, {52, 52}, "common_icon_gem"));
        slot.text_count.emplace_back(&K::Label(group, "text_count", {30, 0}, {80, 40}, "", 22));
    }
    // The strip is centred 34 units above the lower edge: -131 on a 330-high card, which puts it
    // below the last gift row, whose lower edge is at -68.
    const float bottom = -top + 34;
    CustomUI::CommonButton& claim = K::TextButton(o, "goClaim", {0, bottom}, {size.x - 16, 52},
                                                  "common_button_green_square", E_LocalizeKey::claim, 22);
    // The click handler keeps a Ref and tests it before use, so an empty reference makes the click
    // do nothing. It passes no day: the buttons of all seven cards call the same Onclick_Claim.
    claim.InitButton([self = engine::Ref<Popup_DailyReward>(&popup)] {
        if (self) self->Onclick_Claim();
    });
    slot.goClaim = &claim.Owner();
    engine::Image& clear = K::Picture(o, "goClear", {0, bottom + 6}, {64, 64}, "common_icon_check");
    slot.goClear = &clear.Owner();
    engine::Image& waiting = UiFactory::Panel(o, "goTime", {0, bottom}, {size.x - 10, 52}, "common_panel",
                                             Color{0.88f, 0.90f, 0.96f, 1});
    waiting.raycastTarget = false;
    SceneObject& time = waiting.Owner();
    K::Localized(time, "ClaimIn", {0, 12}, {size.x - 10, 24}, E_LocalizeKey::ClaimIn, 16, K::kSoftInk);
    engine::Text& left = K::Label(time, "text_time", {0, -12}, {size.x - 10, 26}, "", 20);
    // The countdown component sits on the label's own object and still has to be told which text
    // to write to.
    slot.remainTime = &left.Owner().AddComponent<RemainTimeText>();
    slot.remainTime->text_time = &left;
    // The three forms of the strip overlap, so all of them start hidden and a card shows none
    // until its state is set.
    slot.goClaim->SetActive(false);
    slot.goClear->SetActive(false);
    time.SetActive(false);
    slot.goTime = &time;
    return slot;
}

std::unique_ptr<SceneObject> BuildDailyReward() {
    auto root = K::Root("Popup_DailyReward");
    SceneObject& context = K::Context(*root, {0, 20}, {660, 840});
    auto& popup = root->AddComponent<Popup_DailyReward>();
    popup.EnableDuplicate = false;
    popup.close = &K::CloseButton(context, "close");
    K::Localized(context, "Title", {0, 370}, {440, 60}, E_LocalizeKey::DailyRewardTitle, 40);
    // Four cards of 146 with gaps of 10 make a row of 614, which fits the 660-wide panel.
    constexpr Vec2 kDay{146, 330};
    for (int day = 1; day <= 7; ++day) {
        // Days 1 to 4 on the first line, 5 to 7 on the second, the seventh twice as wide.
        const bool first = day <= 4;
        const int column = first ? day - 1 : day - 5;
        // Columns are 156 apart (146 plus the gap), giving -234, -78, 78 and 234, a row centred on
        // 0.
        const float x = -234.0f + 156.0f * static_cast<float>(column);
        const Vec2 size = day == 7 ? Vec2{302, kDay.y} : kDay;
        // Day 7 is in column 2, at x = 78. Its width of 302 covers two cards and the gap between
        // them, so its centre moves half a step to 156 and its right edge meets that of day 4 at
        // 307.
        const float shifted = day == 7 ? x + 78.0f : x;
        // Days are added in order, so day n is found at index n - 1.
        popup.slot.emplace_back(&GiftDay(context, popup, day, {shifted, first ? 150.0f : -195.0f}, size));
    }
    return root;
}

// ---- stage reward ----

std::unique_ptr<SceneObject> BuildStageRewardSlot() {
    auto slot = SceneObject::Create("StageRewardItem");
    slot->GetTransform().SetSize({104, 124});
    // The frame is an image on the slot itself, not a child panel, so the slot's own size sets the
    // frame's size.
    auto& frame = slot->AddComponent<engine::Image>(engine::AtlasSprite{K::kCommon, "common_slot_bg"});
    frame.raycastTarget = false;
    K::RewardSlot(*slot);
    return slot;
}

std::unique_ptr<SceneObject> BuildStageReward() {
    auto root = K::Root("Popup_StageReward");
    UiFactory::Panel(*root, "Background", {0, 0}, {720, 1280}, "bg_stagereward");
    auto& popup = root->AddComponent<Popup_StageReward>();
    popup.EnableDuplicate = false;
    // Beneath the lobby's top bar, which stays in front of this page.
    K::Localized(*root, "Title", {0, 470}, {440, 70}, E_LocalizeKey::Reward, 48, Color::White());

    // The carousel: five cards; the middle one is large and low, the side ones small and high.
    SceneObject& carousel = root->CreateChild("rewardScroll");
    carousel.GetTransform().SetSize({720, 900});
    // The carousel stays inactive while its settings and cards are put in, so that by the time it
    // is switched on below, tsChapter already holds every card.
    carousel.SetActive(false);
    auto& scroll = carousel.AddComponent<RewardScroll>();
    scroll.tsRoot = &carousel;
    scroll.ContentWidth = 420;
    scroll.centerY = 120;
    scroll.sideY = 200;
    for (int i = 0; i < RewardScroll::kCardCount; ++i) {
        engine::Image& face = UiFactory::Panel(carousel, "Card" + std::to_string(i), {}, {380, 420}, "common_panel");
        face.SetSprite({K::kCommon, "common_panel"});
        face.raycastTarget = false;
        SceneObject& card = face.Owner();
        auto& item = card.AddComponent<ChapterRewardItem>();
        item.world = &UiFactory::Panel(card, "world", {0, 40}, {340, 260}, "worldmap_chapter1");
        item.world->raycastTarget = false;
        item.text_chapter = &K::Label(card, "text_chapter", {0, 180}, {340, 44}, "", 30);
        K::Localized(card, "WaveLabel", {-60, -140}, {160, 44}, E_LocalizeKey::wave, 28, K::kSoftInk);
        item.text_wave = &K::Label(card, "text_wave", {70, -140}, {100, 50}, "", 36);
        // The same card goes into both lists at the same index: the scroll moves the object, while
        // the popup fills in its chapter picture and texts.
        scroll.tsChapter.emplace_back(&card);
        popup._chapterline.emplace_back(&item);
    }
    carousel.SetActive(true);
    popup.rewardScroll = &scroll;
    // The picture of chapter c ends up at index c - 1.
    for (int c = 1; c <= kChapterPictures; ++c)
        popup.worldSprite.push_back({UiFactory::kAtlas, "worldmap_chapter" + std::to_string(c)});

    engine::Image& rewards = UiFactory::Panel(*root, "goReward", {0, -250}, {600, 170}, "common_panel",
                                              Color{1, 0.97f, 0.88f, 1});
    rewards.raycastTarget = false;
    popup.goReward = &rewards.Owner();
    SceneObject& slots = rewards.Owner().CreateChild("tsRewardSlotRoot");
    slots.GetTransform().SetSize({580, 130});
    popup.tsRewardSlotRoot = &slots;
    // This is a template path, not an object; the slots go under the empty tsRewardSlotRoot, whose
    // height of 130 leaves room for a 124-high slot.
    popup.goRewardSlotBase = kStageRewardSlot;

    // This text and the claim button below share one position, so they are meant to be shown in
    // turn; the popup holds both pointers.
    popup.text_Complete = &K::Label(*root, "text_Complete", {0, -375}, {620, 60}, "", 26, Color::White());
    popup.Button_Claim = &K::TextButton(*root, "Button_Claim", {0, -375}, {260, 84}, "common_button_green_square",
                                        E_LocalizeKey::claim, 34);
    popup.Button_Prev = &K::Button(*root, "Button_Prev", {-300, 150}, {90, 90}, "common_button_arrow");
    // Both arrow buttons use the same background sprite, so the icon on top is what tells their
    // directions apart.
    K::Picture(popup.Button_Prev->Owner(), "Icon", {0, 0}, {56, 56}, "common_icon_arrow_left");
    popup.Button_Next = &K::Button(*root, "Button_Next", {300, 150}, {90, 90}, "common_button_arrow");
    K::Picture(popup.Button_Next->Owner(), "Icon", {0, 0}, {56, 56}, "common_icon_arrow_right");
    popup.Button_Back = &K::TextButton(*root, "Button_Back", {0, -480}, {260, 84}, "common_button_blue_square",
                                       E_LocalizeKey::Confirm, 34);
    return root;
}

}  // namespace

void RegisterRewardPopupTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(PopupController::TemplatePath(E_POPUP::DailyReward), BuildDailyReward);
    resources.RegisterTemplate(PopupController::TemplatePath(E_POPUP::StageReward), BuildStageReward);
    // The slot is not a popup kind, so it is registered under its own path and not through
    // TemplatePath.
    resources.RegisterTemplate(kStageRewardSlot, BuildStageRewardSlot);
}
