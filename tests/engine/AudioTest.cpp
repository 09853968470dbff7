/*
 * Checks sound playback mostly against a device that keeps time without making sound, so results
 * depend on the frames stepped and not on hardware. An AudioSource starts numbered voices on the
 * engine's current AudioDevice, each Engine::Step moves them on by a sixtieth of a second, and the
 * tests read the outcome from the source or the device. Other tests build WAV bytes in memory and
 * follow a clip from a header-only load to decoded samples, or hand the bytes straight to the
 * decoder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/NullAudioDevice.h"
#include "engine/Resources.h"

using namespace engine;

namespace {

// Builds a WAV file with a 44-byte header followed by the samples. Samples are raw bit patterns,
// so 8-bit values are unsigned and format 3 takes the bits of a float. Nothing is checked here,
// which lets tests produce headers with a zero rate or zero channels.
std::string Wav(int rate, int channels, int bits, const std::vector<std::int32_t>& samples, int format = 1) {
    // Converting to char keeps the low eight bits, so these lambdas write little-endian numbers
    // whatever the byte order of the machine.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data;
    // Writes the lowest bits / 8 bytes of each sample, least significant first: 8192 is 0x2000,
    // which at 16 bits becomes 00 20. The cast to unsigned keeps the shift free of sign effects
    // for negative samples.
    for (std::int32_t s : samples)
        for (int b = 0; b < bits / 8; ++b) data += char(static_cast<std::uint32_t>(s) >> (8 * b));
    // One block holds a sample for each channel: two channels of 16 bits make 4 bytes.
    const int block = channels * bits / 8;
    std::string fmt = u16(format) + u16(channels) + u32(rate) + u32(rate * block) + u16(block) + u16(bits);
    std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(data.size()) + data;
    // The RIFF size counts what follows it, from "WAVE" to the last sample, which is 36 bytes plus
    // the data.
    return "RIFF" + u32(body.size()) + body;
}

// The order of the members matters: the engine's configuration uses dir, and scene refers to an
// object the engine made.
struct AudioTest : ::testing::Test {
    TempFolder dir;
    Engine eng{EngineConfig{dir / "data", dir / "assets", 1, true}};
    Scene& scene = eng.CreateScene("T");
    // A name and a length are enough for a device that only keeps time.
    std::shared_ptr<const AudioClip> second = std::make_shared<AudioClip>("Second", 1.0);

    // The scene is activated first because components wake only in a loaded scene. Each call adds
    // another "Speaker" object, so one test can have several sources.
    AudioSource& Source() {
        scene.Activate();
        return scene.CreateRoot("Speaker").AddComponent<AudioSource>();
    }
    // A source playing the one-second clip.
    AudioSource& Playing(bool loop) {
        AudioSource& s = Source();
        s.SetClip(second);
        s.SetLoop(loop);
        s.Play();
        return s;
    }
    // The cast holds only while a NullAudioDevice is installed. After SetDevice with a
    // SampleDevice this must not be called, and a reference obtained earlier does not follow the
    // change of device.
    NullAudioDevice& Device() { return static_cast<NullAudioDevice&>(eng.Audio().Device()); }
    // Steps whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so a product
    // that falls just under a whole number does not lose one: 1.1 seconds is 66 steps.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) eng.Step();
    }
    void WriteAsset(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories((dir / "assets" / path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(dir / "assets" / path, std::ios::binary) << bytes;
    }
};

TEST_F(AudioTest, AClipStopsPlayingWhenItsLengthHasPassed) {
    AudioSource& s = Source();
    s.SetClip(second);
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    Run(0.5);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.5, 1e-6);
    // The total is now 1.1 seconds, far enough past the one-second length that rounding in the
    // summed frame times cannot matter.
    Run(0.6);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(Device().PlayingCount(), 0u);
}

TEST_F(AudioTest, LoopingPlaysOnUntilStopped) {
    AudioSource& s = Playing(true);
    Run(3.25);
    EXPECT_TRUE(s.IsPlaying());
    // 3.25 seconds of a one-second clip is three full passes and a quarter of the fourth.
    EXPECT_NEAR(s.Time(), 0.25, 1e-6);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    // Turning loop off mid-play lets the current pass end.
    s.Play();
    Run(0.5);
    // Half of the pass is left here, and the 0.6 seconds below run beyond its end.
    s.SetLoop(false);
    Run(0.6);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, MusicStartedBeforeTheSoundDeviceOpensGoesOnThroughIt) {
    AudioSource& music = Playing(true);
    music.SetVolume(0.4f);
    Playing(false);  // a one-shot effect of the same moment
    Run(0.5);
    // Voice numbers count up from 1 in starting order, so the music has 1 and the effect has 2.
    const VoiceId tune = 1;  // the run's first voice
    const float volume = Device().VoiceVolume(tune);
    ASSERT_GT(volume, 0.0f);
    auto opened = std::make_unique<NullAudioDevice>();
    // Keeps a way to reach the device after ownership moves to the audio system; moving the
    // unique_ptr does not move the object itself.
    NullAudioDevice& device = *opened;
    eng.Audio().SetDevice(std::move(opened));
    // The effect still had half a second to run, but only the looping voice is carried over. It
    // keeps its number, clip and volume, so the source goes on controlling it without a new Play
    // call.
    EXPECT_EQ(device.PlayingCount(), 1u) << "the music only";
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(device.VoiceClip(tune), second.get());
    EXPECT_FLOAT_EQ(device.VoiceVolume(tune), volume);
    music.Stop();
    eng.Audio().SetDevice(std::make_unique<NullAudioDevice>());
    EXPECT_EQ(Device().PlayingCount(), 0u) << "a stopped tune stays stopped";
}

TEST_F(AudioTest, ADelayedClipCountsAsPlayingAndStartsLate) {
    AudioSource& s = Source();
    s.SetClip(second);
    // The clip spans 0.5 to 1.5 seconds. The checks fall at 0.25, still waiting with its time at
    // zero, at 1.25, in the middle of the clip, and at 1.75, after its end.
    s.PlayDelayed(0.5);
    Run(0.25);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.Time(), 0.0);
    Run(1.0);
    EXPECT_TRUE(s.IsPlaying());
    Run(0.5);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, SoundRunsOnRealTimeNotTheTimeScale) {
    AudioSource& s = Playing(false);
    eng.Clock().timeScale = 0;  // a paused battle still plays its music
    Run(1.1);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, VolumeAndMuteReachThePlayingVoices) {
    AudioSource& s = Source();
    s.SetClip(second);
    s.SetLoop(true);
    s.SetVolume(0.5f);
    s.Play();
    s.PlayOneShot(second, 0.5f);
    ASSERT_EQ(Device().PlayingCount(), 2u);
    std::vector<float> volumes;
    for (VoiceId id = 1; id <= 2; ++id) volumes.push_back(Device().VoiceVolume(id));
    // Voice 1 has the source's volume; the one-shot multiplies it by its own scale, 0.5 * 0.5 =
    // 0.25.
    EXPECT_EQ(volumes, (std::vector<float>{0.5f, 0.25f}));
    s.SetMute(true);
    EXPECT_EQ(Device().VoiceVolume(1), 0.0f);
    EXPECT_EQ(Device().VoiceVolume(2), 0.0f);
    EXPECT_TRUE(s.IsPlaying());  // muted, not stopped
    s.SetMute(false);
    s.SetVolume(2.0f);  // clamped
    EXPECT_EQ(s.Volume(), 1.0f);
    EXPECT_EQ(Device().VoiceVolume(1), 1.0f);
    // The one-shot kept its scale through the mute: the clamped source volume of 1.0 times 0.5.
    EXPECT_EQ(Device().VoiceVolume(2), 0.5f);
}

TEST_F(AudioTest, OneShotsOverlapAndStopEndsEverything) {
    AudioSource& s = Source();
    s.PlayOneShot(second);
    Run(0.5);
    s.PlayOneShot(second);
    EXPECT_EQ(Device().PlayingCount(), 2u);
    // The first one-shot has now had 1.1 seconds and is over, while the second has had 0.6.
    Run(0.6);
    EXPECT_EQ(Device().PlayingCount(), 1u);
    // A one-shot by itself is enough for the source to count as playing, although Play was not
    // called.
    EXPECT_TRUE(s.IsPlaying());
    s.PlayOneShot(second);
    s.Stop();
    EXPECT_EQ(Device().PlayingCount(), 0u);
}

TEST_F(AudioTest, PlayRestartsAndSwitchingTheClipStopsTheOldOne) {
    AudioSource& s = Playing(false);
    Run(0.75);
    // Without the restart the clip would reach 1.25 seconds below and be over.
    s.Play();
    Run(0.5);
    EXPECT_TRUE(s.IsPlaying());  // restarted from the beginning
    // Setting another clip stops the old voice but does not start the new one.
    s.SetClip(std::make_shared<AudioClip>("Other", 5.0));
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(Device().PlayingCount(), 0u);
}

TEST_F(AudioTest, AnInactiveSourceDoesNotPlayAndDisablingStopsIt) {
    AudioSource& s = Playing(true);
    s.Owner().SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    // Both calls are ignored while the owner is inactive; they are not kept for later.
    s.Play();
    s.PlayOneShot(second);
    EXPECT_EQ(Device().PlayingCount(), 0u);
    s.Owner().SetActive(true);
    // The flag takes effect when the source is next enabled, hence the switch off and on below.
    s.SetPlayOnAwake(true);
    s.SetEnabled(false);
    s.SetEnabled(true);
    EXPECT_TRUE(s.IsPlaying());
    s.Owner().Destroy();
    // Destroy waits for the end of the frame, so the voice is stopped only after this step.
    eng.Step();
    EXPECT_EQ(Device().PlayingCount(), 0u);
}

// A device that plays samples: records the clips it was handed.
struct SampleDevice final : AudioDevice {
    // The vector belongs to the test. The pointer must be set before the device is installed,
    // because SetDevice can start a carried-over voice at once.
    std::vector<std::shared_ptr<const AudioClip>>* started = nullptr;
    // Does the timekeeping for the overrides below, so voices end and report their time just as on
    // the null device.
    NullAudioDevice clock;
    void StartVoice(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override {
        // Recorded before the next line moves the clip away.
        started->push_back(clip);
        clock.StartVoice(id, std::move(clip), settings);
    }
    void StopVoice(VoiceId id) override { clock.StopVoice(id); }
    void StopAll() override { clock.StopAll(); }
    void SetVoiceVolume(VoiceId id, float volume) override { clock.SetVoiceVolume(id, volume); }
    void SetVoiceLoop(VoiceId id, bool loop) override { clock.SetVoiceLoop(id, loop); }
    bool IsVoicePlaying(VoiceId id) const override { return clock.IsVoicePlaying(id); }
    double VoiceTime(VoiceId id) const override { return clock.VoiceTime(id); }
    void Advance(double dt) override { clock.Advance(dt); }
};

TEST_F(AudioTest, AHeadlessRunDecodesASoundOnlyWhenADeviceThatPlaysSamplesStartsIt) {
    // 50 samples at 100 per second last half a second, and 8192 / 32768 gives the 0.25 checked
    // below.
    WriteAsset("Sound/Effect/Hit.wav", Wav(100, 1, 16, std::vector<std::int32_t>(50, 8192)));
    AudioSource& s = Source();
    ASSERT_TRUE(s.SetClipByPath("Sound/Effect/Hit"));
    s.Play();
    EXPECT_TRUE(Device().VoiceClip(1)->pending);  // the null device keeps time only
    EXPECT_DOUBLE_EQ(Device().VoiceClip(1)->length, 0.5);

    std::vector<std::shared_ptr<const AudioClip>> started;
    auto device = std::make_unique<SampleDevice>();
    device->started = &started;
    // The running voice does not loop, so it is not carried over, and the two Play calls below
    // account for both recorded clips.
    eng.Audio().SetDevice(std::move(device));
    s.Play();
    s.Play();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_FALSE(started[0]->pending);
    ASSERT_EQ(started[0]->samples.size(), 50u);
    EXPECT_EQ(started[0]->samples[0], 0.25f);
    EXPECT_EQ(started[1], started[0]);  // decoded once
}

TEST_F(AudioTest, MusicReadWithoutSamplesIsDecodedWhenItGoesOnThroughASoundDevice) {
    WriteAsset("Sound/BGM/Battle.wav", Wav(100, 1, 16, std::vector<std::int32_t>(50, 8192)));
    AudioSource& music = Source();
    ASSERT_TRUE(music.SetClipByPath("Sound/BGM/Battle"));
    music.SetLoop(true);
    music.Play();
    ASSERT_TRUE(Device().VoiceClip(1)->pending);
    std::vector<std::shared_ptr<const AudioClip>> started;
    auto device = std::make_unique<SampleDevice>();
    device->started = &started;
    // No Play call follows: the carried-over voice alone must cause the decoding.
    eng.Audio().SetDevice(std::move(device));
    ASSERT_EQ(started.size(), 1u) << "the tune goes on through the new device";
    EXPECT_FALSE(started[0]->pending);
    EXPECT_EQ(started[0]->samples.size(), 50u);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioTest, ClipsAreFoundByResourcePathAndAMissingOneIsReported) {
    // 22050 samples at 22050 per second make one second. The first two decode to 16384 / 32768 =
    // 0.5 and -32768 / 32768 = -1.
    std::vector<std::int32_t> pcm(22050, 0);
    pcm[0] = 16384;
    pcm[1] = -32768;
    WriteAsset("Sound/BGM/World.wav", Wav(22050, 1, 16, pcm));
    AudioSource& s = Source();
    ASSERT_TRUE(s.SetClipByPath("Sound/BGM/World"));
    EXPECT_EQ(s.Clip()->name, "World");
    EXPECT_DOUBLE_EQ(s.Clip()->length, 1.0);
    EXPECT_EQ(eng.Res().LoadClip("Sound/BGM/World"), s.Clip());  // loaded once
    // A headless engine reads the header only; the samples come when a real device plays it.
    EXPECT_TRUE(s.Clip()->pending);
    EXPECT_FALSE(s.Clip()->HasSamples());
    const auto decoded = eng.Res().Decoded(s.Clip());
    ASSERT_TRUE(decoded->HasSamples());
    EXPECT_FALSE(decoded->pending);
    EXPECT_EQ(decoded->samples[0], 0.5f);
    EXPECT_EQ(decoded->samples[1], -1.0f);
    // The decoded clip has taken the place of the pending one, so later loads get the samples too.
    EXPECT_EQ(eng.Res().LoadClip("Sound/BGM/World"), decoded);  // decoded once, then kept

    EXPECT_FALSE(s.SetClipByPath("Sound/BGM/Nowhere"));
    EXPECT_NE(eng.Res().LastError().find("Sound/BGM/Nowhere"), std::string::npos);
    // The failed lookup left the source with nothing to play, so Play has no effect.
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    // A path that climbs out of the asset folder yields no clip.
    EXPECT_EQ(eng.Res().LoadClip("../../etc/passwd"), nullptr);
}

TEST_F(AudioTest, ClipsCanBeRegisteredInCode) {
    // No file is needed: the lookup by path finds the registered clip.
    eng.Res().RegisterClip("Sound/Effect/BulletFire/0", AudioClip("0", 0.25));
    AudioSource& s = Source();
    ASSERT_TRUE(s.SetClipByPath("Sound/Effect/BulletFire/0"));
    s.Play();
    Run(0.3);
    EXPECT_FALSE(s.IsPlaying());
}

TEST(AudioClipTest, DecodesTheCommonSampleFormats) {
    struct Case {
        int bits, format;
        std::vector<std::int32_t> raw;
        std::vector<float> expected;
    };
    const std::int32_t oneHalf = 0x3f000000;  // 0.5f as bits
    // Each width is scaled so that its lowest value becomes -1. Eight-bit samples are unsigned
    // around 128, so 192 gives (192 - 128) / 128 = 0.5; at 24 bits 4194304 / 8388608 gives the
    // same. Float samples pass through unchanged except NaN, which becomes 0.
    for (const Case& c : {Case{8, 1, {0, 128, 192}, {-1.0f, 0.0f, 0.5f}},
                          Case{16, 1, {-32768, 0, 16384}, {-1.0f, 0.0f, 0.5f}},
                          Case{24, 1, {-8388608, 0, 4194304}, {-1.0f, 0.0f, 0.5f}},
                          Case{32, 1, {INT32_MIN, 0, 1 << 30}, {-1.0f, 0.0f, 0.5f}},
                          Case{32, 3, {0, oneHalf, 0x7fc00000 /* NaN */}, {0.0f, 0.5f, 0.0f}}}) {
        SCOPED_TRACE(c.bits);
        std::string error;
        // Three samples at a rate of 3 last exactly one second.
        auto clip = AudioClip::FromWav("x", Wav(3, 1, c.bits, c.raw, c.format), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->samples, c.expected);
        EXPECT_DOUBLE_EQ(clip->length, 1.0);
    }
    std::string error;
    // Eight samples over two channels are four moments in time, which at a rate of 4 last one
    // second. Length must not count the channels twice.
    auto stereo = AudioClip::FromWav("s", Wav(4, 2, 16, {0, 0, 0, 0, 0, 0, 0, 0}), error);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_DOUBLE_EQ(stereo->length, 1.0);
}

TEST(AudioClipTest, DamagedFilesAreRefusedWithAReason) {
    const std::string good = Wav(8000, 1, 16, std::vector<std::int32_t>(100, 0));
    std::string longChunk = good;
    // Byte 43 is the highest byte of the little-endian data size stored at offset 40, so 200
    // becomes more than two billion.
    longChunk[43] = '\x7f';  // data size far past the end
    std::string badBits = good;
    // Offset 34 holds the bits per sample, and 12 is not a width the decoder takes.
    badBits[34] = 12;
    // Thirty bytes end inside the format chunk. The last two files are well formed but have a zero
    // rate or zero channels, from which no length can be worked out.
    for (const std::string& bytes : {std::string("nope"), good.substr(0, 30), longChunk, badBits,
                                     Wav(0, 1, 16, {0}), Wav(8000, 0, 16, {0})}) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav("x", bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
