#pragma once
// Audio sources play through one device; headless runs use the null device. The system hands out
// voice ids, so ids stay unique even when the platform swaps the device in at start-up.
#include <functional>
#include <map>
#include <memory>

#include "engine/AudioDevice.h"

namespace engine {

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();

    // Meant for start-up: looping voices (music) that were playing go on, from their start, on the
    // new device; anything else the old device was playing stops.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // Turns a pending clip (read without samples) into a decoded one; used when a device that
    // plays samples starts it.
    using Decoder = std::function<std::shared_ptr<const AudioClip>(const std::shared_ptr<const AudioClip>&)>;
    void SetDecoder(Decoder decoder) { decoder_ = std::move(decoder); }
    AudioDevice& Device() { return *device_; }

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void Stop(VoiceId id);
    void SetVolume(VoiceId id, float volume);
    void SetLoop(VoiceId id, bool loop);
    bool IsPlaying(VoiceId id) const { return id != 0 && device_->IsVoicePlaying(id); }
    double Time(VoiceId id) const { return device_->VoiceTime(id); }

    // Once per frame with real (unscaled) time: sound does not slow down with the time scale.
    void Update(double dt) { device_->Advance(dt); }

private:
    // The clip as the current device can play it: decoded when it plays samples.
    std::shared_ptr<const AudioClip> Playable(std::shared_ptr<const AudioClip> clip) const;
    struct Loop {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
    };
    std::unique_ptr<AudioDevice> device_;
    VoiceId nextId_ = 1;
    Decoder decoder_;
    // The looping voices started, to carry over to a new device.
    std::map<VoiceId, Loop> loops_;
};

}  // namespace engine
