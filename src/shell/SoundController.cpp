/*
 * Sets up a source for music, one for interface effects and a parent for tank sound players, then
 * loads the clips and saved settings. Music and effects start through routines, and a new request
 * stops the earlier routine of its sort, so at most one of each is waiting. Tank sounds skip the
 * routines and take a player from ObjectManager instead. The fade and SoundBase read the volume
 * fields kept here.
 */
#include "shell/SoundController.h"

#include <algorithm>
#include <array>

#include "core/ObjectManager.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "player/PlayerPrefsData.h"
#include "shell/SoundBase.h"

namespace {

// A name's position is the numeric value of its key, so the order here must follow the enum.
constexpr std::array<const char*, kBgmSoundCount> kBgmNames{"Intro",  "World",  "Phase1",   "Phase2",
                                                            "Phase3", "Phase4", "EventMap1"};
constexpr std::array<const char*, kEffectSoundCount> kEffectNames{"ButtonClick", "TankSeat",   "CountDown", "LevelUp",
                                                                  "Reward",      "StageClear", "StageFail"};

// A hand-edited or damaged settings file must not push a player past its range.
float Volume01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

std::string SoundController::BgmPath(E_BgmSoundList key) {
    // A negative key turns into a huge index and gives the empty path, as does one past the end.
    const auto i = static_cast<std::size_t>(key);
    return i < kBgmNames.size() ? std::string("Sound/BGM/") + kBgmNames[i] : std::string();
}

std::string SoundController::EffectPath(E_EffectSoundList key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kEffectNames.size() ? std::string("Sound/Effect/UI/") + kEffectNames[i] : std::string();
}

// Volume counts twice, so the curve ends at its square: with volume 0.5, t = 0.5 gives 0.125 and t
// = 1 gives 0.25.
float SoundController::FadeVolume(float volume, float t) {
    return volume * std::min(1.0f, volume * std::min(1.0f, t));
}

void SoundController::Awake() {
    Singleton<SoundController>::Awake();
    // A duplicate stops here, before it adds child objects or loads clips.
    if (!IsTheInstance()) return;

    engine::SceneObject& self = Owner();
    bgm = &self.CreateChild("BGM").AddComponent<engine::AudioSource>();
    effect = &self.CreateChild("Effect").AddComponent<engine::AudioSource>();
    tsTank = &self.CreateChild("TankSound");
    RegisterTankSoundTemplate();

    engine::Resources& res = engine::Engine::Current().Res();
    bgmList.clear();
    // Empty clips are pushed too, since skipping one would shift each later track off its key.
    for (int i = 0; i < kBgmSoundCount; ++i) bgmList.push_back(res.LoadClip(BgmPath(static_cast<E_BgmSoundList>(i))));
    effectList.clear();
    for (int i = 0; i < kEffectSoundCount; ++i)
        effectList.push_back(res.LoadClip(EffectPath(static_cast<E_EffectSoundList>(i))));
    tankEffectList.clear();

    bgmMute = PlayerPrefsData::GetIntData(ePlayerPrefsData::BGM_Mute, 0) != 0;
    bgmVolume = Volume01(PlayerPrefsData::GetFloatData(ePlayerPrefsData::BMG_Volume, 1.0f));
    effectMute = PlayerPrefsData::GetIntData(ePlayerPrefsData::Effect_Mute, 0) != 0;
    effectVolume = Volume01(PlayerPrefsData::GetFloatData(ePlayerPrefsData::Effect_Volume, 1.0f));
    bgm->SetMute(bgmMute);
    bgm->SetVolume(bgmVolume);
    effect->SetMute(effectMute);
    effect->SetVolume(effectVolume);
}

void SoundController::RegisterTankSoundTemplate() {
    engine::Resources& res = engine::Engine::Current().Res();
    if (res.HasTemplate(kTankSoundTemplate)) return;
    res.RegisterTemplate(std::string(kTankSoundTemplate), [] {
        auto root = engine::SceneObject::Create("SoundBase");
        // The source goes on before SoundBase, whose Awake adds one of its own only if it finds
        // none.
        root->AddComponent<engine::AudioSource>();
        root->AddComponent<SoundBase>();
        return root;
    });
}

// ---- settings ----

void SoundController::MuteChange(bool isBGM, bool value) {
    if (isBGM) {
        if (bgm) bgm->SetMute(value);
        bgmMute = value;
        PlayerPrefsData::SetIntData(ePlayerPrefsData::BGM_Mute, value ? 1 : 0);
    } else {
        if (effect) effect->SetMute(value);
        effectMute = value;
        PlayerPrefsData::SetIntData(ePlayerPrefsData::Effect_Mute, value ? 1 : 0);
    }
}

void SoundController::VolumeChange(bool isBGM, float value) {
    value = Volume01(value);
    if (isBGM) {
        if (bgm) bgm->SetVolume(value);
        bgmVolume = value;
    } else {
        if (effect) effect->SetVolume(value);
        effectVolume = value;
    }
}

void SoundController::VolumeSave() {
    PlayerPrefsData::SetFloatData(ePlayerPrefsData::BMG_Volume, bgmVolume);
    PlayerPrefsData::SetFloatData(ePlayerPrefsData::Effect_Volume, effectVolume);
}

// ---- music ----

void SoundController::PlayBgmSound(E_BgmSoundList key, float delay) {
    if (IsRoutineRunning(_coBGM)) {
        // A fade cut short would leave the track quieter than chosen.
        if (bgm) bgm->SetVolume(bgmVolume);
        StopRoutine(_coBGM);
    }
    const auto i = static_cast<std::size_t>(key);
    // The earlier routine is stopped by now, so None also cancels a track still waiting out its
    // delay.
    if (key == E_BgmSoundList::None || i >= bgmList.size()) return;
    _pendingBgm = key;
    _coBGM = StartRoutine(BgmSoundPlay(bgmList[i], delay));
}

engine::Routine SoundController::BgmSoundPlay(Clip audio, float delay) {
    co_await engine::Seconds{delay};
    // The track counts as current only after the delay; a start cancelled while waiting never gets
    // here.
    _currentBgm = _pendingBgm;
    if (!bgm) co_return;
    bgm->SetClip(std::move(audio));
    bgm->SetLoop(true);
    bgm->Play();
    double t = 0;
    while (t < 1.0) {
        // A rate of 0.2 per second takes t from 0 to 1 in 5 seconds. bgmVolume is read anew each
        // frame, so a volume change during the fade is picked up.
        t += engine::Time::DeltaTime() * 0.2;
        bgm->SetVolume(FadeVolume(bgmVolume, static_cast<float>(t)));
        co_await engine::NextFrame{};
    }
    // The fade stops at the square of the volume, so this line brings the track to the chosen
    // level, for example from 0.25 to 0.5.
    bgm->SetVolume(bgmVolume);
}

// ---- effects ----

void SoundController::PlayEffectSound(E_EffectSoundList key, float delay) {
    // This drops an effect still waiting, even when the new key is out of range and nothing
    // starts.
    StopRoutine(_coEffect);
    const auto i = static_cast<std::size_t>(key);
    if (i < effectList.size()) _coEffect = StartRoutine(EffectSoundPlay(effectList[i], delay));
}

void SoundController::PlayEffectSound(Clip clip, float delay) {
    StopRoutine(_coEffect);
    _coEffect = StartRoutine(EffectSoundPlay(std::move(clip), delay));
}

engine::Routine SoundController::EffectSoundPlay(Clip audio, float delay) {
    // A click sounds in the frame of the click, not one frame later.
    if (delay > 0) co_await engine::Seconds{delay};
    if (effect && audio) effect->PlayOneShot(std::move(audio));
}

// ---- tank sounds ----

void SoundController::PlayTankSound(const std::string& soundPath, float /*delay*/) {
    Clip clip;
    if (auto it = tankEffectList.find(soundPath); it != tankEffectList.end()) clip = it->second;
    if (!clip) clip = engine::Engine::Current().Res().LoadClip(soundPath);
    // Leaving before a player is requested keeps the pool untouched when the path has no clip.
    if (!clip || !tsTank) return;

    engine::SceneObject* player =
        ObjectManager::CreateGameObject(tsTank.Get(), tankBase, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false);
    SoundBase* sound = player ? player->GetComponent<SoundBase>() : nullptr;
    // A muted player is not started; its own frame check hands it back to the pool.
    if (sound && !effectMute) sound->SoundPlay(std::move(clip));
}
