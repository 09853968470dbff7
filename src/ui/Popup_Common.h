#pragma once
// The general question dialog: a title, a message and a choice of yes, no and close buttons.
#include <string>

#include "data/E_LocalizeKey.h"
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Popup_Common : public PopupBase {
public:
    // Which of the three buttons the dialog keeps.
    enum class eCommonPopupType { YesNoClose = 0, YesClose = 1, YesNo = 2, Yes = 3, Close = 4 };

    // Set by the template.
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Text> text_title;
    engine::Ref<engine::Text> text_contents;
    engine::Ref<engine::Button> no;
    engine::Ref<engine::Button> yes;

    void InitUI() override;
    void OpenPopup() override;
    // Fills the dialog. An empty title hides the title line. The labels shown are the template's
    // own localised yes and no, whatever `yeskey` and `nokey` name.
    void PopupInit(eCommonPopupType type, std::string title, std::string contents, Action yesCallback = {},
                   Action closeCallback = {}, E_LocalizeKey yeskey = E_LocalizeKey::yes,
                   E_LocalizeKey nokey = E_LocalizeKey::no);

private:
    void OnYes();
    void OnCloseOrNo();
    // Centres the shown bottom buttons in their row.
    void ArrangeButtons();

    Action _yesCallback;
    Action _closeCallback;
    bool _isInit = false;
};
