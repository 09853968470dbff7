#pragma once
// The drop rates of a piece box: for each rate of its random-piece table, lowest first, the rate
// and the names of the tank kinds drawn at it.
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class Text;
}
namespace CustomUI {
class CommonButton;
}

class Popup_PieceRate : public PopupBase {
public:
    engine::Ref<CustomUI::CommonButton> close;
    engine::Ref<engine::Text> text_info;

    void InitUI() override;
    void ClosePopup(bool bEscape, Action callback, bool save) override;
    void Init(int index);

private:
    bool _isInit = false;
};
