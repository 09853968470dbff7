/*
 * Keeps the playing voices in a map and adds them into a float buffer block by block. Start,
 * SetVolume and SetLoop change a voice's stored state; Mix moves its delay, gain and time on frame
 * by frame, reads the clip through Sample and erases the voice when it ends. Nothing here locks,
 * so callers must keep Mix from overlapping the other calls.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioClip.h"

namespace platform {

namespace {
// Time for a gain change over the full range: at 48000 Hz the gain moves by 1/480 per frame.
constexpr double kEaseSeconds = 0.01;
}

AudioMixer::AudioMixer(int sampleRate, int channels) : rate_(std::max(sampleRate, 1)), channels_(std::clamp(channels, 1, 8)) {}

// For example, 96000 samples in 2 channels at 48000 Hz last 1 second. Without usable samples the
// clip's stated length counts.
double AudioMixer::LengthOf(const engine::AudioClip& clip) {
    if (clip.HasSamples() && clip.sampleRate > 0 && clip.channels > 0)
        return static_cast<double>(clip.samples.size() / static_cast<std::size_t>(clip.channels)) / clip.sampleRate;
    return std::max(clip.length, 0.0);
}

void AudioMixer::Start(engine::VoiceId id, std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceSettings& s) {
    if (!clip) return;
    Voice v;
    // Must come before the move below, which empties the pointer.
    v.length = LengthOf(*clip);
    v.clip = std::move(clip);
    // Gain starts at the target, so a new voice does not fade in.
    v.target = v.gain = std::clamp(s.volume, 0.0f, 1.0f);
    v.loop = s.loop;
    v.delay = std::max(s.delay, 0.0);
    voices_[id] = std::move(v);
}

void AudioMixer::SetVolume(engine::VoiceId id, float volume) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.target = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetLoop(engine::VoiceId id, bool loop) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.loop = loop;
}

double AudioMixer::Time(engine::VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() || it->second.delay > 0 ? 0.0 : it->second.time;
}

// Divides by the channel count, so the caller must rule out zero, as Mix does with its audible
// test.
float AudioMixer::Sample(const engine::AudioClip& clip, double time, int channel) const {
    const int ch = clip.channels;
    const std::size_t frames = clip.samples.size() / static_cast<std::size_t>(ch);
    if (frames == 0) return 0;
    const double pos = time * clip.sampleRate;
    // Position 2.25 blends frame 2 with a quarter of frame 3; past the end, the last frame is
    // held.
    const std::size_t i0 = std::min(static_cast<std::size_t>(pos), frames - 1);
    const std::size_t i1 = std::min(i0 + 1, frames - 1);
    const float frac = static_cast<float>(pos - std::floor(pos));
    // Mono plays on every side; a stereo clip on a mono device is folded down.
    auto at = [&](std::size_t i) {
        if (ch == 1) return clip.samples[i];
        if (channels_ == 1) return 0.5f * (clip.samples[i * ch] + clip.samples[i * ch + 1]);
        return clip.samples[i * ch + static_cast<std::size_t>(std::min(channel, ch - 1))];
    };
    return at(i0) + (at(i1) - at(i0)) * frac;
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels_, 0.0f);
    const double dt = 1.0 / rate_;
    const float ease = static_cast<float>(1.0 / (kEaseSeconds * rate_));
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const engine::AudioClip& clip = *v.clip;
        const bool audible = clip.HasSamples() && clip.channels > 0 && clip.sampleRate > 0;
        bool ended = false;
        for (int f = 0; f < frames && !ended; ++f) {
            // Counted per device frame, so a voice can start in the middle of a buffer.
            if (v.delay > 0) {
                v.delay -= dt;
                continue;
            }
            if (v.gain != v.target) v.gain = v.gain < v.target ? std::min(v.target, v.gain + ease) : std::max(v.target, v.gain - ease);
            if (audible && v.gain > 0)
                for (int c = 0; c < channels_; ++c) out[f * channels_ + c] += Sample(clip, v.time, c) * v.gain;
            v.time += dt;
            if (v.time >= v.length) {
                // The remainder keeps the overshoot, so loops do not drift. A loop of zero length
                // ends, as it cannot wrap.
                if (v.loop && v.length > 0) v.time = std::fmod(v.time, v.length);
                else ended = true;
            }
        }
        it = ended ? voices_.erase(it) : std::next(it);
    }
    for (int i = 0; i < frames * channels_; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
