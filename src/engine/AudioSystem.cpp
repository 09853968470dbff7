#include "engine/AudioSystem.h"

#include "engine/AudioClip.h"
#include "engine/NullAudioDevice.h"

namespace engine {

AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_->StopAll();
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

VoiceId AudioSystem::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    if (clip->pending && decoder_ && device_->PlaysSamples()) clip = decoder_(clip);
    const VoiceId id = nextId_++;
    device_->StartVoice(id, std::move(clip), settings);
    return id;
}

}  // namespace engine
