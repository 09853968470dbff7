/*
 * Simulates playback by time alone. One map entry stands for each playing voice: StartVoice adds
 * it, Advance ages it and erases it at its end, and the queries read what is left. A voice
 * therefore counts as playing exactly as long as its entry exists.
 */
#include "engine/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioClip.h"

namespace engine {

void NullAudioDevice::StartVoice(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    // The other methods dereference the clip unchecked, relying on this refusal.
    if (!clip) return;
    voices_[id] = Voice{std::move(clip), settings, 0.0};
}

void NullAudioDevice::StopVoice(VoiceId id) { voices_.erase(id); }

void NullAudioDevice::StopAll() { voices_.clear(); }

void NullAudioDevice::SetVoiceVolume(VoiceId id, float volume) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.settings.volume = volume;
}

void NullAudioDevice::SetVoiceLoop(VoiceId id, bool loop) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.settings.loop = loop;
}

bool NullAudioDevice::IsVoicePlaying(VoiceId id) const { return voices_.count(id) != 0; }

double NullAudioDevice::VoiceTime(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return 0;
    const Voice& v = it->second;
    const double t = v.elapsed - v.settings.delay;
    if (t <= 0) return 0;
    // With delay 0.5, length 2 and elapsed 5, a looping voice is at fmod(4.5, 2) = 0.5. The length
    // check avoids fmod by zero, which gives NaN.
    if (v.settings.loop && v.clip->length > 0) return std::fmod(t, v.clip->length);
    return std::min(t, v.clip->length);
}

void NullAudioDevice::Advance(double dt) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        v.elapsed += dt;
        // Elapsed time is not wrapped for loops, so a voice whose loop is switched off after its
        // first round ends at the next Advance.
        const bool ended = !v.settings.loop && v.elapsed >= v.settings.delay + v.clip->length;
        it = ended ? voices_.erase(it) : std::next(it);
    }
}

float NullAudioDevice::VoiceVolume(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? -1.0f : it->second.settings.volume;
}

const AudioClip* NullAudioDevice::VoiceClip(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : it->second.clip.get();
}

}  // namespace engine
