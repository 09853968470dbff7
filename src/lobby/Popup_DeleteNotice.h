#pragma once
// The notice that the player's data was reset: its confirm appears only after 2 seconds, so the
// notice stays long enough to be read.
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace CustomUI {
class CommonButton;
}

class Popup_DeleteNotice : public PopupBase {
public:
    engine::Ref<CustomUI::CommonButton> yes;

    void InitUI() override;
    void OpenPopup() override;

private:
    engine::Routine OnYesButton();

    bool _isInit = false;
};
