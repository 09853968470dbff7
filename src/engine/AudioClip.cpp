/*
 * Turns the bytes of a RIFF/WAVE file into interleaved floats. FromWav walks the chunks once,
 * keeping the format fields and a view of the sample data, and judges them only after the walk, so
 * the two chunks may come in either order. The length follows from the data size, frame size and
 * rate, which lets a caller skip the samples and get a pending clip. The small readers do no
 * bounds checks and rely on the sizes checked during the walk.
 */
#include "engine/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Assembles the value lowest byte first, so the machine's byte order and alignment do not matter.
// Without the unsigned char casts a negative char would fill the higher bits with ones.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

float Sample(std::string_view b, std::size_t at, int bits, bool isFloat) {
    if (isFloat) {
        std::uint32_t raw = U32(b, at);
        float f;
        std::memcpy(&f, &raw, sizeof f);
        // NaN and infinity become silence; clamp alone would let NaN through.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
        case 8: return (static_cast<unsigned char>(b[at]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(U16(b, at)) / 32768.0f;
        case 24: {
            // Starting one byte early puts the sample in the upper 24 bits, and the mask clears
            // the foreign low byte: ff ff ff becomes 0xffffff00, which the shift turns into -1.
            std::int32_t v = static_cast<std::int32_t>(U32(b, at - 1) & 0xffffff00u);  // sign from the top byte
            return static_cast<float>(v >> 8) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(U32(b, at))) / 2147483648.0f;
    }
}

}  // namespace

std::optional<AudioClip> AudioClip::FromWav(std::string name, std::string_view b, std::string& error,
                                            bool withSamples) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::string_view data;
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, as body
        // + size could where size_t has 32 bits.
        if (size > b.size() - body) {
            error = "chunk \"" + std::string(id) + "\" runs past the end of the file";
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "format chunk is too short";
                return std::nullopt;
            }
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            bits = U16(b, body + 14);
            if (format == 0xfffe && size >= 26) format = U16(b, body + 24);  // extensible: the sub-format
            haveFormat = true;
        } else if (id == "data") {
            data = b.substr(body, size);
            haveData = true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return std::nullopt;
    }
    const bool isFloat = format == 3;
    // Together with the channel check below this keeps frameBytes above zero for the division.
    if (!((format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (isFloat && bits == 32))) {
        error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return std::nullopt;
    }
    if (channels < 1 || channels > 8 || rate < 1 || rate > 384000) {
        error = "unsupported layout: " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return std::nullopt;
    }
    const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
    const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(channels);
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
    const std::size_t frames = data.size() / frameBytes;
    AudioClip clip(std::move(name), static_cast<double>(frames) / rate);
    clip.sampleRate = static_cast<int>(rate);
    clip.channels = channels;
    if (!withSamples) {
        clip.pending = true;
        return clip;
    }
    clip.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        // 24-bit reads one byte before the sample; the data chunk always has 8 header bytes before it.
        const std::size_t at = static_cast<std::size_t>(data.data() - b.data()) + i * bytesPerSample;
        clip.samples[i] = Sample(b, at, bits, isFloat);
    }
    return clip;
}

}  // namespace engine
