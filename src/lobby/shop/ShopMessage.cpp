/*
 * Opens the shared warning popup and then gives it the text for one second; without a popup
 * controller or that popup the text is dropped.
 */
#include "lobby/shop/ShopMessage.h"

#include "ui/PopupController.h"
#include "ui/Popup_Warning.h"

void ShopMessage::Show(const std::string& text) {
    PopupController* popups = PopupController::instance.Get();
    if (!popups) return;
    popups->ChanageBlockLastSibling(nullptr);
    auto* warning = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    if (!warning) return;
    warning->OpenPopup();
    warning->ShowMsg(text, {}, 1.0f);
}
