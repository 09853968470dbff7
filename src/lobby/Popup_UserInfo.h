/*
 * Declares a popup whose content is filled by InitUI alone, so a later change to the saved data
 * appears only when that runs again.
 */
#pragma once
// The lobby's player card: level, experience and nickname.
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class Popup_UserInfo : public PopupBase {
public:
    engine::Ref<CustomUI::CommonButton> close;
    engine::Ref<CustomUI::CommonButton> button_close;
    engine::Ref<engine::Text> text_level;
    engine::Ref<engine::Slider> slider_exp;
    engine::Ref<engine::Text> text_exp;
    engine::Ref<engine::Text> text_nickname;

    void InitUI() override;

private:
    // Set by the first InitUI so that the buttons are wired once.
    bool _isInit = false;
};
