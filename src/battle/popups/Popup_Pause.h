#pragma once
// The battle's pause: music and effect volumes and mutes, resume, or leave for the lobby.
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class SceneObject;
class Slider;
class Toggle;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class Popup_Pause : public PopupBase {
public:
    // Set by the template: the mute indicators, the volume sliders (0 to 1), the mute switches
    // (on = muted) and the buttons.
    engine::Ref<engine::SceneObject> BGM_On;
    engine::Ref<engine::SceneObject> BGM_Off;
    engine::Ref<engine::SceneObject> effect_On;
    engine::Ref<engine::SceneObject> effect_Off;
    engine::Ref<engine::Slider> sliderBGM;
    engine::Ref<engine::Slider> sliderEffect;
    engine::Ref<engine::Toggle> toggleBGM;
    engine::Ref<engine::Toggle> toggleEffect;
    engine::Ref<CustomUI::CommonButton> close;
    engine::Ref<CustomUI::CommonButton> home;
    engine::Ref<CustomUI::CommonButton> play;

    void InitUI() override;
    void OpenPopup() override;

    // Shows each mute indicator for the current mute flags.
    void BgmButtonUpdate();
    // Bound to the sliders and switches by the template.
    void OnChangeBgmVolume();
    void OnChangeEffectVolume();
    void OnClickBgmMute(bool value);
    void OnClickEffectMute(bool value);

private:
    void Resume();
    void GoHome();

    bool _isInit = false;
};
