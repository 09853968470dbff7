/*
 * Hands voices to the current device under ids from one rising counter and remembers looping ones,
 * so that SetDevice can restart them under the same ids. A null device stands in from construction
 * and whenever SetDevice gets null, so the methods use device_ without a check.
 */
#include "engine/AudioSystem.h"

#include "engine/AudioClip.h"
#include "engine/NullAudioDevice.h"

namespace engine {

AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Music started before the window's sound device existed must not stay on the silent one.
    std::erase_if(loops_, [this](const auto& entry) { return !device_->IsVoicePlaying(entry.first); });
    // Ended loops must be dropped before this, since no voice counts as playing once stopped.
    device_->StopAll();
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    for (auto& [id, loop] : loops_) {
        loop.settings.delay = 0;
        // Playable asks device_ whether it needs samples, so the new device must already be in
        // place.
        loop.clip = Playable(std::move(loop.clip));
        device_->StartVoice(id, loop.clip, loop.settings);
    }
}

std::shared_ptr<const AudioClip> AudioSystem::Playable(std::shared_ptr<const AudioClip> clip) const {
    if (clip && clip->pending && decoder_ && device_->PlaysSamples()) return decoder_(clip);
    return clip;
}

VoiceId AudioSystem::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    clip = Playable(std::move(clip));
    const VoiceId id = nextId_++;
    if (settings.loop) loops_[id] = Loop{clip, settings};
    device_->StartVoice(id, std::move(clip), settings);
    return id;
}

void AudioSystem::Stop(VoiceId id) {
    loops_.erase(id);
    device_->StopVoice(id);
}

void AudioSystem::SetVolume(VoiceId id, float volume) {
    if (auto it = loops_.find(id); it != loops_.end()) it->second.settings.volume = volume;
    device_->SetVoiceVolume(id, volume);
}

void AudioSystem::SetLoop(VoiceId id, bool loop) {
    if (!loop) loops_.erase(id);
    device_->SetVoiceLoop(id, loop);
}

}  // namespace engine
