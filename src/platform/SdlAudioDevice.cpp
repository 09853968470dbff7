/*
 * Connects the game's voice calls to an AudioMixer that SDL's audio thread pulls sound from. Open
 * brings up the session, the audio subsystem and the device in that order, fits the mixer to the
 * format obtained and only then starts playback. From then on the game thread and the callback
 * share the mixer, and the voice methods and the callback take the same lock around it.
 */
#include "platform/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/SdlSession.h"

namespace platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    auto session = std::make_unique<SdlSession>(false);
    if (!session->Ok()) {
        error = session->Error();
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->session_ = std::move(session);
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    // SDL keeps this raw pointer for the callback, so the object has to stay at its heap address
    // until the device is closed.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // Only the rate and the channel count may differ from the request. The sample format may not,
    // which is what lets Callback treat the stream as floats.
    const SDL_AudioDeviceID dev =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (dev == 0) {
        error = std::string("no sound: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The subsystem has just been released here, so the destructor must not close a device or
        // release it again.
        device->open_ = false;
        return nullptr;
    }
    // The device opens paused, so the mixer can still be set to what the device gave.
    device->device_ = dev;
    device->mixer_ = AudioMixer(have.freq, have.channels);
    SDL_PauseAudioDevice(dev, 0);
    return device;
}

// These values only stand in until Open puts in a mixer with the rate and channels obtained.
SdlAudioDevice::SdlAudioDevice() : mixer_(48000, 2) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    // Closing comes first because it ends the callbacks, which use the mixer and the lock; those
    // members and the session are destroyed after this body.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* me = static_cast<SdlAudioDevice*>(self);
    float* out = reinterpret_cast<float*>(stream);
    std::lock_guard<std::mutex> guard(me->lock_);
    // Mix counts frames, not bytes: 8192 bytes are 2048 floats, or 1024 frames in stereo.
    me->mixer_.Mix(out, bytes / static_cast<int>(sizeof(float)) / me->mixer_.Channels());
}

void SdlAudioDevice::StartVoice(engine::VoiceId id, std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceSettings& s) {
    std::lock_guard<std::mutex> guard(lock_);
    mixer_.Start(id, std::move(clip), s);
}

void SdlAudioDevice::StopVoice(engine::VoiceId id) {
    std::lock_guard<std::mutex> guard(lock_);
    mixer_.Stop(id);
}

void SdlAudioDevice::StopAll() {
    std::lock_guard<std::mutex> guard(lock_);
    mixer_.StopAll();
}

void SdlAudioDevice::SetVoiceVolume(engine::VoiceId id, float volume) {
    std::lock_guard<std::mutex> guard(lock_);
    mixer_.SetVolume(id, volume);
}

void SdlAudioDevice::SetVoiceLoop(engine::VoiceId id, bool loop) {
    std::lock_guard<std::mutex> guard(lock_);
    mixer_.SetLoop(id, loop);
}

// The queries lock too, since the audio thread may be changing the voices; the mutex is mutable so
// that const methods can take it.
bool SdlAudioDevice::IsVoicePlaying(engine::VoiceId id) const {
    std::lock_guard<std::mutex> guard(lock_);
    return mixer_.IsPlaying(id);
}

double SdlAudioDevice::VoiceTime(engine::VoiceId id) const {
    std::lock_guard<std::mutex> guard(lock_);
    return mixer_.Time(id);
}

std::size_t SdlAudioDevice::VoiceCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return mixer_.VoiceCount();
}

}  // namespace platform
