/*
 * Starts one clip on the object's own audio source and, from the frame check, hands the object to
 * ObjectManager once that source is silent.
 */
#include "shell/SoundBase.h"

#include "core/ObjectManager.h"
#include "engine/AudioSource.h"
#include "engine/SceneObject.h"
#include "shell/SoundController.h"

void SoundBase::Awake() {
    audiosource = GetComponent<engine::AudioSource>();
    if (!audiosource) audiosource = &Owner().AddComponent<engine::AudioSource>();
}

void SoundBase::SoundPlay(std::shared_ptr<const engine::AudioClip> clip) {
    if (!audiosource) return;
    audiosource->Stop();
    bool mute = false;
    float volume = 1.0f;
    // Volume and mute are read at the start only; a later settings change leaves a running clip as
    // it is.
    if (SoundController::HasInstance()) {
        mute = SoundController::Instance()->effectMute;
        volume = SoundController::Instance()->effectVolume;
    }
    audiosource->SetMute(mute);
    audiosource->SetVolume(volume);
    audiosource->SetLoop(false);
    audiosource->SetClip(std::move(clip));
    audiosource->Play();
}

void SoundBase::Update() {
    if (!audiosource || !audiosource->IsPlaying()) ObjectManager::ObjectDestroy(&Owner(), false);
}
