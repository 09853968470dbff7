#include "shell/SoundController.h"

void SoundController::Awake() {
    Singleton<SoundController>::Awake();
}

void SoundController::PlayBgmSound(E_BgmSoundList key, float delay) {
    StopRoutine(_coBGM);
    if (key == E_BgmSoundList::None) return;
    _coBGM = StartRoutine(BgmSoundPlay(key, delay));
}

engine::Routine SoundController::BgmSoundPlay(E_BgmSoundList key, float delay) {
    co_await engine::Seconds{delay};
    _currentBgm = key;
}
