/*
 * Keeps one main voice and a list of one-shot voices in the audio system and passes changes of
 * volume and mute on to both by voice id. Id 0 means no main voice; a nonzero id stays set after
 * its clip has ended by itself, so IsPlaying asks the audio system. Stop, ApplyVolume and the
 * queries also work when no engine is current.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/AudioClip.h"
#include "engine/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
AudioSystem& Audio() { return Engine::Current().Audio(); }
}  // namespace

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves its voice playing.
    if (clip == clip_) return;
    // The playing voice belongs to the old clip.
    if (voice_) {
        Audio().Stop(voice_);
        voice_ = 0;
    }
    clip_ = std::move(clip);
}

bool AudioSource::SetClipByPath(std::string_view path) {
    SetClip(Engine::Current().Res().LoadClip(path));
    return clip_ != nullptr;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) Audio().SetLoop(voice_, loop);
}

void AudioSource::ApplyVolume() {
    if (!Engine::HasCurrent()) return;
    if (voice_) Audio().SetVolume(voice_, Effective());
    // Each one-shot keeps its own scale: volume 0.5 with scale 0.4 gives 0.2.
    for (auto& [id, scale] : oneShots_) Audio().SetVolume(id, Effective(scale));
}

bool AudioSource::CanPlay() const { return Enabled() && Owner().ActiveInHierarchy(); }

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(double seconds) {
    if (!CanPlay()) return;
    // The old voice stops even when there is no clip to start, but a source that cannot play
    // returns before this.
    if (voice_) Audio().Stop(voice_);
    voice_ = 0;
    if (!clip_) return;
    voice_ = Audio().Start(clip_, VoiceSettings{Effective(), loop_, std::max(0.0, seconds)});
}

void AudioSource::Stop() {
    if (!Engine::HasCurrent()) return;
    if (voice_) Audio().Stop(voice_);
    voice_ = 0;
    for (auto& [id, scale] : oneShots_) Audio().Stop(id);
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    if (!Engine::HasCurrent()) return false;
    const AudioSystem& audio = Engine::Current().Audio();
    if (audio.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](auto& v) { return audio.IsPlaying(v.first); });
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanPlay() || !clip) return;
    AudioSystem& audio = Audio();
    // Finished one-shots are dropped here, so the list does not grow with every shot.
    std::erase_if(oneShots_, [&](auto& v) { return !audio.IsPlaying(v.first); });
    const float scale = std::max(0.0f, volumeScale);
    oneShots_.emplace_back(audio.Start(std::move(clip), VoiceSettings{Effective(scale), false, 0}), scale);
}

double AudioSource::Time() const {
    return voice_ && Engine::HasCurrent() ? Engine::Current().Audio().Time(voice_) : 0.0;
}

void AudioSource::OnEnable() {
    // The clip starts over at each enabling, not just the first.
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
