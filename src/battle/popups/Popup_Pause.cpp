/*
 * Links the pause popup's controls to the battle and to the shared sound settings. The popup keeps
 * no volume or mute of its own: OpenPopup and BgmButtonUpdate copy SoundController's values into
 * the controls, and the OnChange and OnClick handlers pass the player's changes back. Resume and
 * GoHome are the two ways out, and both close without asking for a save.
 */
#include "battle/popups/Popup_Pause.h"

#include "battle/GameController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "shell/SceneController.h"
#include "shell/SoundController.h"
#include "ui/CommonButton.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

// The guard keeps a second call from registering the button handlers again. A button the template
// leaves unset is skipped.
void Popup_Pause::InitUI() {
    if (_isInit) return;
    _isInit = true;
    if (close) close->InitButton([this] { Resume(); });
    if (play) play->InitButton([this] { Resume(); });
    if (home) home->InitButton([this] { GoHome(); });
}

void Popup_Pause::Resume() {
    // Resuming closes this popup through the battle; the close here covers a pause without one.
    if (GameController* game = GameController::instance.Get()) game->ChangeState(GameController::E_GAMESTATE::E_CONTINUE);
    if (Owner().ActiveSelf()) ClosePopup(false, {}, false);
}

void Popup_Pause::GoHome() {
    SceneController::Instance()->MoveScene(ConstValue::SCENENAME::WorldScene);
    ClosePopup(false, {}, false);
}

void Popup_Pause::OpenPopup() {
    PopupBase::OpenPopup();
    BgmButtonUpdate();
    SoundController* sound = SoundController::Instance();
    // Set without notifying, so that filling in the stored volume does not come back through
    // OnChangeBgmVolume as if the player had moved the slider.
    if (sliderBGM) sliderBGM->SetValueWithoutNotify(sound->bgmVolume);
    if (sliderEffect) sliderEffect->SetValueWithoutNotify(sound->effectVolume);
}

void Popup_Pause::BgmButtonUpdate() {
    const SoundController* sound = SoundController::Instance();
    Utils::SetShown(BGM_On, !sound->bgmMute);
    Utils::SetShown(BGM_Off, sound->bgmMute);
    Utils::SetShown(effect_On, !sound->effectMute);
    Utils::SetShown(effect_Off, sound->effectMute);
    // The switch is on when muted, the reverse of the BGM_On indicator. A notifying set here would
    // call OnClickBgmMute, which calls this method again.
    if (toggleBGM) toggleBGM->SetIsOnWithoutNotify(sound->bgmMute);
    if (toggleEffect) toggleEffect->SetIsOnWithoutNotify(sound->effectMute);
}

void Popup_Pause::OnChangeBgmVolume() {
    if (sliderBGM) SoundController::Instance()->VolumeChange(true, sliderBGM->Value());
}

void Popup_Pause::OnChangeEffectVolume() {
    if (sliderEffect) SoundController::Instance()->VolumeChange(false, sliderEffect->Value());
}

void Popup_Pause::OnClickBgmMute(bool value) {
    SoundController* sound = SoundController::Instance();
    // The flag is written first because BgmButtonUpdate reads it back from the controller to
    // choose the indicators.
    sound->bgmMute = value;
    BgmButtonUpdate();
    sound->MuteChange(true, value);
}

void Popup_Pause::OnClickEffectMute(bool value) {
    SoundController* sound = SoundController::Instance();
    sound->effectMute = value;
    BgmButtonUpdate();
    sound->MuteChange(false, value);
}
