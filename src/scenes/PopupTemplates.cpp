/*
 * Assembles the message dialogs in code and makes the canvas they are shown on. Each builder makes
 * a full-screen root, hangs the visible parts under it, adds the popup component to the root and
 * fills that component's pointers with the parts just made. The question and quit dialogs share
 * MakeDialog for their panel and two texts, while the warning is a single toast.
 * RegisterPopupTemplates ties each builder to the path PopupController gives for its kind, so the
 * controller and the templates agree on the names.
 */
#include "scenes/PopupTemplates.h"

#include <memory>
#include <string>

#include "data/LocalizeKey.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/UiFactory.h"
#include "core/ConstValue.h"
#include "ui/PopupController.h"
#include "ui/Popup_Common.h"
#include "ui/Popup_Quit.h"
#include "ui/Popup_Warning.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

constexpr Vec2 kScreen{720.0f, 1280.0f};
constexpr Color kPopupInk{0.22f, 0.20f, 0.26f, 1.0f};

// A full-screen root, so that a popup placed at the canvas centre covers the screen; the panel
// inside it stops touches on the dialog itself.
// A button whose label follows the text of `key` in the current language.
engine::Button& LocalizedButton(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                const std::string& sprite, const std::string& label, E_LocalizeKey key) {
    engine::Button& button = UiFactory::MakeButton(parent, name, position, size, sprite, label);
    // The literal label is just the starting text; the LocalizeKey has to sit on the "Text" child,
    // the object that holds the text component.
    button.Owner().FindChild("Text")->AddComponent<LocalizeKey>().key = key;
    return button;
}

std::unique_ptr<SceneObject> PopupRoot(const char* name) {
    auto root = SceneObject::Create(name);
    root->GetTransform().SetSize(kScreen);
    return root;
}

// A dialog panel with a title line near its top edge and a message area below it.
struct Dialog {
    // These refer to objects owned by the root's tree and own nothing, so a Dialog must not be
    // used after its root is gone.
    SceneObject& panel;
    engine::Text& title;
    engine::Text& contents;
};

Dialog MakeDialog(SceneObject& root, Vec2 size, Vec2 contentsSize) {
    SceneObject& panel = UiFactory::Panel(root, "Panel", {0, 20}, size, "popup_panel").Owner();
    // Heights are measured from the top edge. For the 600 x 540 panel top is 270, so the title is
    // centred at 205 and a 250-high message at 25, reaching from 150 down to -100. That leaves the
    // buttons, whose top is at -145, clear of it.
    const float top = size.y * 0.5f;
    auto& title = UiFactory::Label(panel, "text_title", {0, top - 65}, {size.x - 120, 70}, "", 40,
                                   engine::Alignment::MiddleCenter, kPopupInk);
    auto& contents = UiFactory::Label(panel, "text_contents", {0, top - 120 - contentsSize.y * 0.5f}, contentsSize, "", 30,
                                      engine::Alignment::MiddleCenter, kPopupInk);
    return {panel, title, contents};
}

std::unique_ptr<SceneObject> BuildCommon() {
    auto root = PopupRoot("Popup_Common");
    // The bound names stand for the objects in the tree, not for copies, so the addresses taken
    // below remain good after root is returned.
    auto [panel, title, contents] = MakeDialog(*root, {600, 540}, {520, 250});

    auto& popup = root->AddComponent<Popup_Common>();
    // A question asked from another question's answer opens above it instead of refilling it.
    popup.EnableDuplicate = true;
    popup.text_title = &title;
    popup.text_contents = &contents;
    // The centre is 38 units in from the panel's corner (300 - 38 and 270 - 38), so it has to be
    // changed along with the panel size above.
    popup.close = &UiFactory::MakeButton(panel, "close", {262, 232}, {72, 72}, "btn_close", "");
    popup.no = &LocalizedButton(panel, "no", {-130, -190}, {220, 90}, "btn_red", "No", E_LocalizeKey::no);
    popup.yes = &LocalizedButton(panel, "yes", {130, -190}, {220, 90}, "btn_blue", "Yes", E_LocalizeKey::yes);
    return root;
}

std::unique_ptr<SceneObject> BuildWarning() {
    auto root = PopupRoot("Popup_Warning");
    auto& panel = UiFactory::Panel(*root, "Panel", {0, 0}, {640, 120}, "popup_toast", Color{0.10f, 0.10f, 0.14f, 0.88f});
    auto& msg = UiFactory::Label(panel.Owner(), "msg", {0, 0}, {600, 100}, "", 30);

    auto& popup = root->AddComponent<Popup_Warning>();
    popup.EnableDuplicate = false;  // a new message replaces the one showing
    // The popup is given the toast panel, not the full-screen root, as the object to work on.
    popup._ts = &panel.Owner();
    popup.msg = &msg;
    return root;
}

std::unique_ptr<SceneObject> BuildQuit() {
    auto root = PopupRoot("Popup_Quit");
    auto [panel, title, contents] = MakeDialog(*root, {560, 420}, {480, 130});

    auto& popup = root->AddComponent<Popup_Quit>();
    popup.EnableDuplicate = false;
    popup.text_title = &title;
    popup.text_contents = &contents;
    popup.no = &LocalizedButton(panel, "no", {-120, -140}, {200, 86}, "btn_gray", "No", E_LocalizeKey::no);
    popup.yes = &LocalizedButton(panel, "yes", {120, -140}, {200, 86}, "btn_red", "Yes", E_LocalizeKey::yes);
    return root;
}

}  // namespace

void RegisterPopupTemplates(engine::Resources& resources) {
    // The builders are passed as functions, not called here; each call of one makes a new tree and
    // hands over its ownership.
    resources.RegisterTemplate(PopupController::TemplatePath(E_POPUP::Common), BuildCommon);
    resources.RegisterTemplate(PopupController::TemplatePath(E_POPUP::Warning), BuildWarning);
    resources.RegisterTemplate(PopupController::TemplatePath(E_POPUP::Quit), BuildQuit);
}

engine::SceneObject& CreatePopupCanvas(engine::Scene& scene) {
    auto root = UiFactory::Canvas("PopupCanvas", static_cast<int>(ConstValue::SORTLAYER_ORDER::PopupCanvas));
    // The controller is added while the canvas is still owned here. After the move below root is
    // empty, so callers must use the returned reference to the scene's object.
    root->AddComponent<PopupController>();
    return scene.AddRoot(std::move(root));
}
