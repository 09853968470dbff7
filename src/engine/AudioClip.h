#pragma once
// A sound: its name, its length and, when it was decoded from a file, its samples (interleaved
// floats in [-1, 1]). Headless runs only need the length, so their clips may be read without
// samples and decoded when a device that plays samples first plays them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, double lengthSeconds) : name(std::move(name)), length(lengthSeconds) {}

    std::string name;
    double length = 0;  // seconds
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::string source;    // the resource path it was read from; empty for clips made in code
    bool pending = false;  // read without its samples: decode it before playing it for real

    bool HasSamples() const { return !samples.empty(); }

    // Decodes a RIFF/WAVE file of 8, 16, 24 or 32-bit PCM or 32-bit float samples; nothing (and
    // `error` says why) for anything else or a damaged file. Without `withSamples` only the
    // header is read and checked (length, rate, channels) and the clip is left pending.
    static std::optional<AudioClip> FromWav(std::string name, std::string_view bytes, std::string& error,
                                            bool withSamples = true);
};

}  // namespace engine
