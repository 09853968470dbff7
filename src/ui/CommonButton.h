#pragma once
// Every button of the game: one bound action (and routines) run on a click with the button's click
// sound, and an on/off look. Sits beside an engine Button and Image on the same object.
#include <functional>
#include <vector>

#include "engine/AtlasSprite.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "core/E_EffectSoundList.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace CustomUI {

class CommonButton : public engine::Component {
public:
    using Action = std::function<void()>;
    using CoAction = std::function<engine::Routine()>;

    static constexpr const char* kOffAtlas = "CommonUIAtlas";
    static constexpr const char* kOffSprite = "common_button_darkgray_square";

    E_EffectSoundList clickSound = E_EffectSoundList::ButtonClick;
    std::vector<Action> onPress;
    std::vector<CoAction> coOnPress;

    void InitCache();
    // Binds the click; a given action replaces every earlier one (and likewise the routine).
    void InitButton(Action attachAction = {}, CoAction attachCoAction = {});
    // Off shows the dark grey look; with isClick false clicks do nothing.
    void SetOnOff(bool isOn, bool isClick);

    bool IsOn() const { return _isOn; }
    bool IsClickable() const { return _isClick; }
    engine::Button* GetButton() const { return _myButton.Get(); }
    const engine::AtlasSprite& SpriteOn() const { return _spriteOn; }

    void OnClick();

private:
    engine::Ref<engine::Button> _myButton;
    engine::Ref<engine::Image> _buttonImage;
    engine::AtlasSprite _spriteOn;
    bool _cached = false;
    bool _isOn = true;
    bool _isClick = true;
};

}  // namespace CustomUI
