#pragma once
// The audio device of headless runs and tests: plays nothing, but keeps each voice's time so a
// clip stops "playing" once its length has passed.
#include <map>

#include "engine/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
public:
    void StartVoice(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void StopVoice(VoiceId id) override;
    void StopAll() override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoiceLoop(VoiceId id, bool loop) override;
    bool IsVoicePlaying(VoiceId id) const override;
    double VoiceTime(VoiceId id) const override;
    void Advance(double dt) override;
    bool PlaysSamples() const override { return false; }

    std::size_t PlayingCount() const { return voices_.size(); }
    // The volume a voice plays at; -1 for a voice that is not playing.
    float VoiceVolume(VoiceId id) const;
    const AudioClip* VoiceClip(VoiceId id) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double elapsed = 0;  // since the start, delay included
    };
    std::map<VoiceId, Voice> voices_;
};

}  // namespace engine
