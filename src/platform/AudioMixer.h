#pragma once
// Mixes the playing voices into the device's buffer: each clip resampled to the device rate (linear
// interpolation), mono spread to both sides, its volume eased over a few milliseconds so changes
// and fades never click, delays as silence, loops wrapped. A clip known only by its length plays
// silence for that long, so it still ends on time.
#include <map>
#include <memory>

#include "engine/AudioDevice.h"

namespace engine {
class AudioClip;
}

namespace platform {

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate, int channels = 2);

    void Start(engine::VoiceId id, std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceSettings& settings);
    void Stop(engine::VoiceId id) { voices_.erase(id); }
    void StopAll() { voices_.clear(); }
    void SetVolume(engine::VoiceId id, float volume);
    void SetLoop(engine::VoiceId id, bool loop);
    bool IsPlaying(engine::VoiceId id) const { return voices_.count(id) != 0; }
    // Seconds into the clip (0 while delayed).
    double Time(engine::VoiceId id) const;
    std::size_t VoiceCount() const { return voices_.size(); }

    // Overwrites `frames` interleaved frames of `out` with the mix, clamped to [-1, 1].
    void Mix(float* out, int frames);

    int SampleRate() const { return rate_; }
    int Channels() const { return channels_; }

private:
    struct Voice {
        std::shared_ptr<const engine::AudioClip> clip;
        float target = 1;   // volume asked for
        float gain = 1;     // volume now, easing towards the target
        bool loop = false;
        double delay = 0;   // seconds of silence still to come
        double time = 0;    // seconds into the clip
        double length = 0;  // seconds
    };
    static double LengthOf(const engine::AudioClip& clip);
    float Sample(const engine::AudioClip& clip, double time, int channel) const;

    int rate_;
    int channels_;
    std::map<engine::VoiceId, Voice> voices_;
};

}  // namespace platform
