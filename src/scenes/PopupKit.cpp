/*
 * Builds the parts of a popup by asking UiFactory for a plain object and then setting what the
 * game needs on it: the atlas, whether it takes touches, and components such as LocalizeKey or
 * CommonButton. Larger parts are made from smaller ones, so TextButton goes through Button, and
 * RewardSlot goes through Picture and Label. Root hands its object to the caller, who then owns
 * the whole tree; the other functions return references into the tree they were given, which stay
 * good while that tree lives. No state is kept between calls.
 */
#include "scenes/PopupKit.h"

#include "data/LocalizeKey.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/UiFactory.h"
#include "ui/CommonButton.h"
#include "ui/StageRewardItem.h"

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

std::unique_ptr<SceneObject> PopupKit::Root(const char* name) {
    auto root = SceneObject::Create(name);
    root->GetTransform().SetSize({720.0f, 1280.0f});
    return root;
}

SceneObject& PopupKit::Context(SceneObject& root, Vec2 position, Vec2 size) {
    return UiFactory::Panel(root, "Context", position, size, "popup_frame").Owner();
}

engine::Image& PopupKit::Picture(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                 const std::string& sprite, const char* atlas) {
    engine::Image& image = UiFactory::Panel(parent, name, position, size, sprite);
    // Panel is given the sprite name alone; this call binds the name to the atlas asked for, which
    // lets a caller use a sprite from outside kCommon.
    image.SetSprite({atlas, sprite});
    // A picture laid over a button or switch must not take the touch meant for the control beneath
    // it.
    image.raycastTarget = false;
    return image;
}

engine::Text& PopupKit::Label(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                              const std::string& text, int fontSize, Color color) {
    engine::Text& label = UiFactory::Label(parent, name, position, size, text, fontSize, engine::Alignment::MiddleCenter, color);
    label.raycastTarget = false;
    return label;
}

engine::Text& PopupKit::Localized(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                  E_LocalizeKey key, int fontSize, Color color) {
    // The text starts empty; the LocalizeKey on the same object names the entry to show.
    engine::Text& label = Label(parent, name, position, size, "", fontSize, color);
    label.Owner().AddComponent<LocalizeKey>().key = key;
    return label;
}

CustomUI::CommonButton& PopupKit::Button(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                         const std::string& sprite, int fontSize) {
    engine::Button& button = UiFactory::MakeButton(parent, name, position, size, sprite, "", fontSize);
    button.Owner().GetComponent<engine::Image>()->SetSprite({kCommon, sprite});
    // MakeButton must give the button a child named "Text": this line, TextButton and the shop's
    // price labels look it up by that name.
    if (auto* text = button.Owner().FindChild("Text")->GetComponent<engine::Text>()) {
        text->SetColor(Color::White());
        text->raycastTarget = false;
    }
    return button.Owner().AddComponent<CustomUI::CommonButton>();
}

CustomUI::CommonButton& PopupKit::TextButton(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                             const std::string& sprite, E_LocalizeKey key, int fontSize) {
    CustomUI::CommonButton& button = Button(parent, name, position, size, sprite, fontSize);
    button.Owner().FindChild("Text")->AddComponent<LocalizeKey>().key = key;
    return button;
}

CustomUI::CommonButton& PopupKit::CloseButton(SceneObject& context, const std::string& name) {
    // The size must be set before this call, since the corner is worked out from it. A 660 x 840
    // panel puts the centre at {292, 382}, so the 72-unit button ends 2 units inside the top and
    // right edges.
    const Vec2 size = context.GetTransform().Size();
    return Button(context, name, {size.x * 0.5f - 38, size.y * 0.5f - 38}, {72, 72}, "btn_close");
}

StageRewardItem& PopupKit::RewardSlot(SceneObject& slot) {
    engine::Image& icon = Picture(slot, "icon", {0, 14}, {76, 76}, "common_icon_gold");
    engine::Text& count = Label(slot, "count", {0, -42}, {100, 34}, "", 26);
    engine::Text& none = Label(slot, "none", {0, 0}, {100, 100}, "-", 40, kSoftInk);
    engine::Image& check = Picture(slot, "complete", {32, 40}, {40, 40}, "common_icon_check");
    // The item points at children the slot owns. Two of them are kept as whole objects, so they
    // can be switched on and off; all four parts are left active here.
    auto& item = slot.AddComponent<StageRewardItem>();
    item.rewardImg = &icon;
    item.text_count = &count;
    item.goNone = &none.Owner();
    item.goCompleteImg = &check.Owner();
    return item;
}

engine::Slider& PopupKit::Bar(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, bool interactable,
                              Color fillColor) {
    engine::Image& track = UiFactory::Panel(parent, name, position, size, "bar_bg");
    track.SetSprite({kCommon, "bar_bg"});
    // The track of a display-only bar takes no touches; the same flag decides below whether a
    // handle is made.
    track.raycastTarget = interactable;
    engine::Image& fill = Picture(track.Owner(), "Fill", {0, 0}, size, "bar_fill");
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill.SetColor(fillColor);
    auto& slider = track.Owner().AddComponent<engine::Slider>();
    slider.SetFill(&fill);
    slider.SetInteractable(interactable);
    if (interactable)
        slider.SetHandle(&Picture(track.Owner(), "Handle", {0, 0}, {44, 44}, "common_button_white_circle").Owner());
    return slider;
}

engine::Toggle& PopupKit::Switch(SceneObject& parent, const std::string& name, Vec2 position, SceneObject*& on,
                                 SceneObject*& off, const char* onIcon, const char* offIcon) {
    engine::Image& face = UiFactory::Panel(parent, name, position, {96, 96}, "common_button_blue_circle");
    face.SetSprite({kCommon, "common_button_blue_circle"});
    auto& toggle = face.Owner().AddComponent<engine::Toggle>();
    on = &Picture(face.Owner(), name + "_On", {0, 0}, {60, 60}, onIcon).Owner();
    off = &Picture(face.Owner(), name + "_Off", {0, 0}, {60, 60}, offIcon).Owner();
    // Both pictures lie on the same spot, so one must be hidden; a new switch starts out showing
    // the "on" picture.
    off->SetActive(false);
    return toggle;
}
