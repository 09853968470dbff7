#pragma once
// The quit question the back key opens in the lobby: yes quits the game, no closes the question.
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Popup_Quit : public PopupBase {
public:
    // Set by the template.
    engine::Ref<engine::Button> no;
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::Text> text_title;
    engine::Ref<engine::Text> text_contents;

    // Binds the buttons once; the question is written in the current language every time.
    void InitUI() override;

private:
    bool _isInit = false;
};
