/*
 * Hides the confirm button in InitUI and shows it again from a routine that OpenPopup starts.
 */
#include "lobby/Popup_DeleteNotice.h"

#include "engine/SceneObject.h"
#include "ui/CommonButton.h"

void Popup_DeleteNotice::InitUI() {
    if (!_isInit) {
        _isInit = true;
        if (yes) yes->InitButton([this] { ClosePopup(false, {}, true); });
    }
    // Outside the guard, so that each InitUI call hides the button again.
    if (yes) yes->Owner().SetActive(false);
}

void Popup_DeleteNotice::OpenPopup() {
    PopupBase::OpenPopup();
    StartRoutine(OnYesButton());
}

engine::Routine Popup_DeleteNotice::OnYesButton() {
    co_await engine::Seconds{2.0f};
    if (yes) yes->Owner().SetActive(true);
}
