#include "ui/CommonButton.h"

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/SoundController.h"
#include "ui/Utils.h"

namespace CustomUI {

namespace {

// A lambda coroutine reads its captures through its closure, so the closure must outlive the
// routine: the routine holds its own copy of the factory.
engine::Routine RunHeld(std::shared_ptr<const CommonButton::CoAction> factory) { co_await (*factory)(); }

}  // namespace

void CommonButton::InitCache() {
    _buttonImage = GetComponent<engine::Image>();
    _myButton = GetComponent<engine::Button>();
    // Rebinding a button while it is off must not make the grey look its "on" look.
    if (_buttonImage && (_isOn || !_cached)) _spriteOn = _buttonImage->GetSprite();
    _cached = true;
}

void CommonButton::InitButton(Action attachAction, CoAction attachCoAction) {
    InitCache();
    if (_myButton) {
        _myButton->onClick.RemoveAllListeners();
        engine::Ref<CommonButton> self(this);
        _myButton->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
    if (attachAction) onPress = {std::move(attachAction)};
    if (attachCoAction) coOnPress = {std::move(attachCoAction)};
}

void CommonButton::OnClick() {
    if (!_isClick) return;
    SoundController::Instance()->PlayEffectSound(clickSound, 0);
    // An action may rebind this button; the click runs what was bound when it came.
    const std::vector<Action> actions = onPress;
    const std::vector<CoAction> routines = coOnPress;
    engine::Ref<CommonButton> self(this);
    for (const Action& a : actions)
        if (a) a();
    for (const CoAction& co : routines)
        if (co && self && self->IsActiveAndEnabled()) StartRoutine(RunHeld(std::make_shared<const CoAction>(co)));
}

void CommonButton::SetOnOff(bool isOn, bool isClick) {
    if (!_cached) InitCache();
    _isOn = isOn;
    _isClick = isClick;
    if (!_buttonImage) return;
    if (isOn) {
        _buttonImage->SetSprite(_spriteOn);
    } else {
        auto off = CustomUtils::Utils::GetImageInAtlas(kOffAtlas, kOffSprite);
        _buttonImage->SetSprite(off ? *off : engine::AtlasSprite{kOffAtlas, kOffSprite});
    }
}

}  // namespace CustomUI
