/*
 * Mixes short synthetic clips into a buffer, without a sound device, and checks samples and voice
 * times by frame number. Most mixers run at 1000 frames a second, so a frame is a millisecond.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/AudioClip.h"
#include "platform/AudioMixer.h"

using engine::AudioClip;
using engine::VoiceSettings;
using platform::AudioMixer;

namespace {

// A clip of constant value, `seconds` long.
std::shared_ptr<AudioClip> Constant(float value, double seconds, int rate = 1000, int channels = 1) {
    auto clip = std::make_shared<AudioClip>("c", seconds);
    clip->sampleRate = rate;
    clip->channels = channels;
    // One value per frame and channel: 0.1 s at 1000 Hz in mono makes 100 samples.
    clip->samples.assign(static_cast<std::size_t>(seconds * rate) * channels, value);
    return clip;
}

std::vector<float> Mix(AudioMixer& m, int frames) {
    // Prefilled with a value no test expects, so a frame the mixer leaves unwritten shows up
    // instead of passing for silence.
    std::vector<float> out(static_cast<std::size_t>(frames) * m.Channels(), 99.0f);
    m.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, MonoClipPlaysOnBothSidesAndEndsAfterItsLength) {
    AudioMixer m(1000, 2);
    m.Start(1, Constant(0.5f, 0.1), {});
    const auto out = Mix(m, 200);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    // Left and right alternate, so frame n starts at index 2 * n. Frame 99 is the clip's last.
    EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f) << "silence after 0.1 s";
    EXPECT_FALSE(m.IsPlaying(1));
}

TEST(AudioMixer, DelayIsSilenceAndTimeStartsAfterIt) {
    AudioMixer m(1000, 1);
    VoiceSettings s;
    s.delay = 0.05;
    m.Start(1, Constant(0.25f, 1.0), s);
    const auto first = Mix(m, 40);
    EXPECT_FLOAT_EQ(first[39], 0.0f);
    EXPECT_DOUBLE_EQ(m.Time(1), 0.0);
    // The delay is 50 frames and 40 have passed, so these 60 begin with 10 silent ones and then
    // play 50, which is 0.05 s.
    const auto later = Mix(m, 60);
    EXPECT_FLOAT_EQ(later[59], 0.25f);
    EXPECT_NEAR(m.Time(1), 0.05, 2e-3);
}

TEST(AudioMixer, LoopsWrapAndOverlappingVoicesAddUpWithinLimits) {
    AudioMixer m(1000, 1);
    VoiceSettings loop;
    loop.loop = true;
    m.Start(1, Constant(0.6f, 0.01), loop);
    m.Start(2, Constant(0.6f, 0.5), {});
    const auto out = Mix(m, 100);
    EXPECT_FLOAT_EQ(out[50], 1.0f) << "0.6 + 0.6 clamps at full scale";
    EXPECT_TRUE(m.IsPlaying(1));
    // The loop is 10 frames long and has wrapped several times; its time stays within the clip
    // instead of adding up.
    EXPECT_LT(m.Time(1), 0.01 + 1e-9);
    m.Stop(2);
    EXPECT_NEAR(Mix(m, 1)[0], 0.6f, 1e-6f);
}

TEST(AudioMixer, VolumeChangesEaseInsteadOfJumping) {
    AudioMixer m(48000, 1);
    VoiceSettings loud;
    loud.loop = true;
    m.Start(1, Constant(1.0f, 1.0, 48000), loud);
    // Gets the voice going at full volume, so the change below meets a sounding voice.
    Mix(m, 10);
    m.SetVolume(1, 0.0f);
    const auto out = Mix(m, 960);  // 20 ms
    // A drop of at most 0.01 per sample spreads the fade from 1 to 0 over at least 100 of the 960
    // frames.
    for (std::size_t i = 1; i < out.size(); ++i) ASSERT_LE(out[i - 1] - out[i], 0.01f) << "a step at " << i;
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
}

TEST(AudioMixer, ResamplesBetweenRatesByInterpolation) {
    auto ramp = std::make_shared<AudioClip>("ramp", 1.0);
    ramp->sampleRate = 100;
    ramp->channels = 1;
    for (int i = 0; i < 100; ++i) ramp->samples.push_back(static_cast<float>(i) / 100.0f);
    AudioMixer m(200, 1);
    m.Start(1, ramp, {});
    // Each output frame moves half a source sample (100 / 200), so out[1] lies at 0.5 and out[4]
    // exactly on sample 2, which is 0.02.
    const auto out = Mix(m, 5);
    EXPECT_NEAR(out[1], 0.005f, 1e-5f);  // halfway between the first two samples
    EXPECT_NEAR(out[4], 0.02f, 1e-5f);
}

TEST(AudioMixer, ClipKnownOnlyByLengthKeepsTimeSilently) {
    AudioMixer m(1000, 1);
    m.Start(1, std::make_shared<AudioClip>("silent", 0.02), {});
    EXPECT_FLOAT_EQ(Mix(m, 10)[5], 0.0f);
    EXPECT_TRUE(m.IsPlaying(1));
    // 25 frames in all, past the clip's 20, although it has no samples to run out of.
    Mix(m, 15);
    EXPECT_FALSE(m.IsPlaying(1));
}

}  // namespace
