#pragma once
// How the event ranking is decided; opens above the ranking and returns the block beneath it.
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class Text;
}
namespace CustomUI {
class CommonButton;
}

class Popup_RankingGuide : public PopupBase {
public:
    engine::Ref<CustomUI::CommonButton> close;
    engine::Ref<engine::Text> text_desc;

    void InitUI() override;
    // Always closes without saving.
    void ClosePopup(bool bEscape, Action callback, bool save) override;

private:
    bool _isInit = false;
};
