#pragma once
// The engine's audio device on SDL audio: voices are mixed by an AudioMixer in SDL's audio thread;
// every call from the game locks the mixer briefly. Time comes from the mixer (what was actually
// played), so Advance has nothing to do.
#include <memory>
#include <mutex>
#include <string>

#include "engine/AudioDevice.h"
#include "platform/AudioMixer.h"

namespace platform {

class SdlSession;

class SdlAudioDevice final : public engine::AudioDevice {
public:
    // nullptr, with `error` saying why, when there is no sound output.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    void StartVoice(engine::VoiceId id, std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceSettings& settings) override;
    void StopVoice(engine::VoiceId id) override;
    void StopAll() override;
    void SetVoiceVolume(engine::VoiceId id, float volume) override;
    void SetVoiceLoop(engine::VoiceId id, bool loop) override;
    bool IsVoicePlaying(engine::VoiceId id) const override;
    double VoiceTime(engine::VoiceId id) const override;
    void Advance(double) override {}

    int SampleRate() const { return mixer_.SampleRate(); }
    std::size_t VoiceCount() const;

private:
    SdlAudioDevice();
    static void Callback(void* self, unsigned char* stream, int bytes);

    std::unique_ptr<SdlSession> session_;  // keeps SDL up while sound plays
    unsigned device_ = 0;
    bool open_ = true;
    mutable std::mutex lock_;
    AudioMixer mixer_;
};

}  // namespace platform
