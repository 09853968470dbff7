#pragma once
// Background music, interface effects and tank sounds. Scene changes ask it for the scene's track.
#include "engine/Routine.h"
#include "shell/E_BgmSoundList.h"
#include "shell/Singleton.h"

class SoundController : public Singleton<SoundController> {
public:
    // Starts the track after `delay` seconds; None keeps the current track.
    void PlayBgmSound(E_BgmSoundList key, float delay);

    E_BgmSoundList CurrentBgm() const { return _currentBgm; }

protected:
    void Awake() override;

private:
    engine::Routine BgmSoundPlay(E_BgmSoundList key, float delay);

    engine::RoutineId _coBGM;
    E_BgmSoundList _currentBgm = E_BgmSoundList::None;
};
