#pragma once
// What plays sound: a voice is one clip playing once or looping, started after an optional delay.
// The SDL device mixes voices for real; the null device only keeps time. Voice ids come from the
// audio system and are never reused within a run.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;
using VoiceId = std::uint64_t;

struct VoiceSettings {
    float volume = 1;   // 0..1, mute already applied
    bool loop = false;
    double delay = 0;   // seconds of silence before the clip starts
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void StartVoice(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    virtual void StopVoice(VoiceId id) = 0;
    virtual void StopAll() = 0;
    virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
    virtual void SetVoiceLoop(VoiceId id, bool loop) = 0;
    // True from the start (delay included) until stopped or, without loop, the clip has ended.
    virtual bool IsVoicePlaying(VoiceId id) const = 0;
    // Seconds into the clip (0 while delayed).
    virtual double VoiceTime(VoiceId id) const = 0;
    // Called once per frame with the real time that passed.
    virtual void Advance(double dt) = 0;
    // False for a device that only keeps time: it is handed clips without their samples.
    virtual bool PlaysSamples() const { return true; }
};

}  // namespace engine
