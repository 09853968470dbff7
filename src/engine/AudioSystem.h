#pragma once
// Audio sources play through one device; headless runs use the null device. The system hands out
// voice ids, so ids stay unique even when the platform swaps the device in at start-up.
#include <functional>
#include <memory>

#include "engine/AudioDevice.h"

namespace engine {

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();

    // Meant for start-up; whatever the old device was playing stops.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // Turns a pending clip (read without samples) into a decoded one; used when a device that
    // plays samples starts it.
    using Decoder = std::function<std::shared_ptr<const AudioClip>(const std::shared_ptr<const AudioClip>&)>;
    void SetDecoder(Decoder decoder) { decoder_ = std::move(decoder); }
    AudioDevice& Device() { return *device_; }

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void Stop(VoiceId id) { device_->StopVoice(id); }
    void SetVolume(VoiceId id, float volume) { device_->SetVoiceVolume(id, volume); }
    void SetLoop(VoiceId id, bool loop) { device_->SetVoiceLoop(id, loop); }
    bool IsPlaying(VoiceId id) const { return id != 0 && device_->IsVoicePlaying(id); }
    double Time(VoiceId id) const { return device_->VoiceTime(id); }

    // Once per frame with real (unscaled) time: sound does not slow down with the time scale.
    void Update(double dt) { device_->Advance(dt); }

private:
    std::unique_ptr<AudioDevice> device_;
    VoiceId nextId_ = 1;
    Decoder decoder_;
};

}  // namespace engine
