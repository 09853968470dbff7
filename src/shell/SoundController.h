#pragma once
// Background music (one looping track, faded in), interface effects (one at a time, optionally
// delayed) and the battle's overlapping tank sounds (one pooled player each). Keeps the music and
// effect volumes and mute flags in the settings store. Survives scene changes.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "core/E_BgmSoundList.h"
#include "core/E_EffectSoundList.h"
#include "core/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace engine

class SoundController : public Singleton<SoundController> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // The template of one tank sound player (an object with a SoundBase).
    static constexpr std::string_view kTankSoundTemplate = "Prefabs/Sound/SoundBase";
    // Where the clips live: "Sound/BGM/World", "Sound/Effect/UI/ButtonClick".
    static std::string BgmPath(E_BgmSoundList key);
    static std::string EffectPath(E_EffectSoundList key);

    engine::Ref<engine::AudioSource> bgm;
    engine::Ref<engine::AudioSource> effect;
    engine::Ref<engine::SceneObject> tsTank;
    std::string tankBase{kTankSoundTemplate};

    // Indexed by E_BgmSoundList / E_EffectSoundList; a missing file leaves an empty entry.
    std::vector<Clip> bgmList;
    std::vector<Clip> effectList;
    // Consulted before a tank sound is loaded; nothing fills it.
    std::map<std::string, Clip, std::less<>> tankEffectList;

    float bgmVolume = 1.0f;
    float effectVolume = 1.0f;
    bool bgmMute = false;
    bool effectMute = false;

    // Mutes or unmutes a player and saves the flag.
    void MuteChange(bool isBGM, bool value);
    // Sets a player's volume (0..1) for this run; VolumeSave keeps it.
    void VolumeChange(bool isBGM, float value);
    void VolumeSave();

    // Starts the track after `delay` seconds with a 5-second fade-in; None keeps the current track.
    void PlayBgmSound(E_BgmSoundList key, float delay);
    // Plays an effect once after `delay` seconds; a still-delayed earlier effect is dropped.
    void PlayEffectSound(E_EffectSoundList key, float delay);
    void PlayEffectSound(Clip clip, float delay);
    // A battle sound by resource path ("Sound/Effect/BulletFire/fire_cannon") on a player of its own,
    // so tank sounds overlap freely. `delay` is not used.
    void PlayTankSound(const std::string& soundPath, float delay);

    // The track most recently started (None before the first).
    E_BgmSoundList CurrentBgm() const { return _currentBgm; }
    // The music fade: the player's volume at fade time t (0..1) for the chosen volume.
    static float FadeVolume(float bgmVolume, float t);

protected:
    void Awake() override;

private:
    engine::Routine BgmSoundPlay(Clip audio, float delay);
    engine::Routine EffectSoundPlay(Clip audio, float delay);
    void RegisterTankSoundTemplate();

    engine::RoutineId _coBGM;
    engine::RoutineId _coEffect;
    E_BgmSoundList _pendingBgm = E_BgmSoundList::None;
    E_BgmSoundList _currentBgm = E_BgmSoundList::None;
};
