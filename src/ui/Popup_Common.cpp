/*
 * Resets the dialog when it opens, then adapts it to one question. OpenPopup blanks the texts and
 * shows all three buttons; PopupInit then writes the texts, stores both callbacks and hides the
 * buttons its type leaves out, so it has to come after OpenPopup. A click runs the stored callback
 * first and closes the popup afterwards, with no and close sharing one path.
 */
#include "ui/Popup_Common.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

void Show(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->Owner().SetActive(on);
}

bool Shown(const engine::Ref<engine::Button>& b) { return b && b->Owner().ActiveSelf(); }

}  // namespace

void Popup_Common::InitUI() {
    // Listeners add up, so a second pass would make one click answer twice.
    if (_isInit) return;
    _isInit = true;
    if (yes) yes->onClick.AddListener([this] { OnYes(); });
    if (no) no->onClick.AddListener([this] { OnCloseOrNo(); });
    if (close) close->onClick.AddListener([this] { OnCloseOrNo(); });
}

// The callbacks are copied before they run: one may fill this dialog anew.
void Popup_Common::OnYes() {
    if (Action yesCallback = _yesCallback) yesCallback();
    ClosePopup(false, {}, true);
}

void Popup_Common::OnCloseOrNo() {
    if (Action closeCallback = _closeCallback) closeCallback();
    ClosePopup(false, {}, true);
}

void Popup_Common::OpenPopup() {
    PopupBase::OpenPopup();
    if (text_title) {
        text_title->SetText("");
        // An earlier PopupInit with an empty title may have switched this line off.
        text_title->Owner().SetActive(true);
    }
    if (text_contents) text_contents->SetText("");
    Show(yes, true);
    Show(no, true);
    Show(close, true);
    ArrangeButtons();
}

void Popup_Common::PopupInit(eCommonPopupType type, std::string title, std::string contents, Action yesCallback,
                             Action closeCallback, E_LocalizeKey /*yeskey*/, E_LocalizeKey /*nokey*/) {
    _yesCallback = std::move(yesCallback);
    _closeCallback = std::move(closeCallback);
    if (text_title) {
        const bool hasTitle = !title.empty();
        text_title->Owner().SetActive(hasTitle);
        if (hasTitle) text_title->SetText(std::move(title));
    }
    if (text_contents) text_contents->SetText(std::move(contents));

    using T = eCommonPopupType;
    // YesNo, for example, keeps yes and no but hides close, while Close hides both yes and no.
    Show(yes, type != T::Close);
    Show(no, type == T::YesNoClose || type == T::YesNo);
    Show(close, type == T::YesNoClose || type == T::YesClose || type == T::Close);
    ArrangeButtons();
}

// Reads the buttons' active state, so it must run after the Show calls.
void Popup_Common::ArrangeButtons() {
    if (!yes || !no) return;
    // The template places no at the left and yes at the right of a row centred on x = 0.
    const float spacing = 260.0f;
    engine::Transform& ty = yes->GetTransform();
    engine::Transform& tn = no->GetTransform();
    const float y = ty.LocalPosition().y;
    // With both shown, no sits at x = -130 and yes at 130. Otherwise both go to 0, where at most
    // one is visible.
    if (Shown(yes) && Shown(no)) {
        tn.SetLocalPosition({-spacing * 0.5f, y, tn.LocalPosition().z});
        ty.SetLocalPosition({spacing * 0.5f, y, ty.LocalPosition().z});
    } else {
        ty.SetLocalPosition({0.0f, y, ty.LocalPosition().z});
        tn.SetLocalPosition({0.0f, y, tn.LocalPosition().z});
    }
}
