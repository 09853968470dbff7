#pragma once
// The options: music and effect volume and mute, contrast and saturation, the graphic mode, the
// language (a save reloads the lobby in the new language), the Quillbay account link, the guide,
// the intro cartoon and, in a developer run, a panel of shortcuts.
#include <array>

#include "data/E_LanguageKey.h"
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

class Popup_Option : public PopupBase {
public:
    // The developer panel is built only in a run started with --developer.
    static inline bool developerPanel = false;

    // Set by the template.
    engine::Ref<CustomUI::CommonButton> close;
    engine::Ref<engine::SceneObject> goOpton;
    engine::Ref<engine::SceneObject> BGM_On;
    engine::Ref<engine::SceneObject> BGM_Off;
    engine::Ref<engine::Slider> sliderBGM;
    engine::Ref<engine::SceneObject> effect_On;
    engine::Ref<engine::SceneObject> effect_Off;
    engine::Ref<engine::Slider> sliderEffect;
    engine::Ref<engine::Slider> sliderContrast;
    engine::Ref<engine::Slider> sliderSaturation;
    engine::Ref<engine::Toggle> toggleMode1;
    engine::Ref<engine::Toggle> toggleMode2;
    engine::Ref<engine::SceneObject> goLanguage;
    E_LanguageKey elanguageKey = E_LanguageKey::eKor;
    std::array<engine::Ref<engine::SceneObject>, 2> goLanguageOn;
    std::array<engine::Ref<engine::SceneObject>, 2> goLanguageOff;
    engine::Ref<engine::SceneObject> goConnectOn;
    engine::Ref<engine::SceneObject> goConnectOff;
    engine::Ref<engine::SceneObject> goConnectGuide;

    void InitUI() override;
    void OpenPopup() override;
    void ClosePopup(bool bEscape, Action callback, bool save) override;

    // Bound by the template.
    void OnChangeBgmVolume();
    void OnChangeEffectVolume();
    void OnClickBgmMute(bool value);
    void OnClickEffectMute(bool value);
    void OnChangeContrast();
    void OnClickContrastBase();
    void OnChangeSaturation();
    void OnClickSaturationBase();
    void OnChangeGraphicMode();
    void OnClick_Language();
    void UpdateLanguage(int lan);
    void OnClick_CloseLanguage();
    void OnClick_SaveLanguage();
    void OnClick_ConnectQuillbay();
    void OnClick_ConnectGuideShow();
    void OnClick_Guide();
    void OnClick_IntroCartoon();
    void Onclick_DebugButton(int type);

    bool IsClearSaving() const { return _isClearSave; }

private:
    void SoundMarkers();
    void LinkState();
    engine::Routine CoHideGuide();
    engine::Routine CoClearAll();

    bool _isInit = false;
    bool _isClearSave = false;
    engine::RoutineId _coGuide;
};
