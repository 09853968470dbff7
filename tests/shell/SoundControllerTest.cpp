/*
 * Checks SoundController on a bare engine with a silent audio device, without starting the game.
 * Tests call the controller, step the engine at 60 frames a second and then compare source
 * volumes, the number of playing voices and the pooled tank players. Restart replaces the engine
 * over the same data folder, which separates what was saved from what was merely set. The last
 * test loads and decodes the shipped clips that the sound lists and the tank table name.
 */
#include <gtest/gtest.h>

#include "../TempFolder.h"

#include <memory>
#include <string>
#include <vector>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/NullAudioDevice.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "shell/SoundBase.h"
#include "shell/SoundController.h"

namespace {

constexpr const char* kCannon = "Sound/Effect/BulletFire/fire_cannon";

// A live engine over the shipped assets whose user data folder outlives a "restart".
struct SoundTest : ::testing::Test {
    // Declared before eng, so it is destroyed after it and the folder is still there while the
    // engine shuts down.
    TempFolder data;
    std::unique_ptr<engine::Engine> eng;

    SoundTest() { Restart(); }

    void Restart() {
        // The old engine must be gone before the new one is built on the same folder; a plain
        // assignment would have both alive for a moment.
        eng.reset();
        eng = std::make_unique<engine::Engine>(engine::EngineConfig{data.Path(), BRASSHOLD_SOURCE_DIR "/assets", 5, true});
    }
    // Looked up on each call because Restart replaces the controller; a reference kept across a
    // restart would dangle.
    SoundController& Sound() { return *SoundController::Instance(); }
    // The cast is unchecked and holds only while this engine configuration yields a
    // NullAudioDevice.
    engine::NullAudioDevice& Device() { return static_cast<engine::NullAudioDevice&>(eng->Audio().Device()); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng->Step();
    }
    // The tank sound players under the controller, in use or pooled.
    std::vector<engine::SceneObject*> TankPlayers() {
        std::vector<engine::SceneObject*> out;
        engine::SceneObject& ts = *Sound().tsTank;
        for (std::size_t i = 0; i < ts.ChildCount(); ++i) out.push_back(ts.Child(i));
        return out;
    }
    int ActiveTankPlayers() {
        int n = 0;
        for (auto* p : TankPlayers()) n += p->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(SoundTest, MuteFlagsSurviveARestart) {
    // The first argument picks the music (true) or the effects (false), the second is the new mute
    // state. The flag is stored at once, with no separate save call.
    Sound().MuteChange(true, true);
    EXPECT_TRUE(Sound().bgm->Mute());
    EXPECT_EQ(eng->Settings().GetInt("BGM_Mute"), 1);

    Restart();
    EXPECT_TRUE(Sound().bgmMute);
    EXPECT_TRUE(Sound().bgm->Mute());
    EXPECT_FALSE(Sound().effectMute);
    EXPECT_FALSE(Sound().effect->Mute());

    // A muted track still "plays" so that unmuting brings it back where it is.
    Sound().PlayBgmSound(E_BgmSoundList::World, 0);
    Step(3);
    EXPECT_TRUE(Sound().bgm->IsPlaying());
    Sound().MuteChange(true, false);
    Restart();
    EXPECT_FALSE(Sound().bgm->Mute());
}

TEST_F(SoundTest, OnlySavedVolumesAreRestored) {
    Sound().VolumeChange(true, 0.3f);
    Sound().VolumeChange(false, 0.6f);
    Sound().VolumeSave();  // the options popup closing
    // VolumeChange alone reaches the source but not the settings: 0.9 is heard now, and 0.3 from
    // the save above comes back after the restart.
    Sound().VolumeChange(true, 0.9f);  // the pause popup: kept until the game ends
    EXPECT_FLOAT_EQ(Sound().bgm->Volume(), 0.9f);

    Restart();
    EXPECT_FLOAT_EQ(Sound().bgmVolume, 0.3f);
    EXPECT_FLOAT_EQ(Sound().bgm->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(Sound().effectVolume, 0.6f);
    EXPECT_FLOAT_EQ(Sound().effect->Volume(), 0.6f);
}

TEST_F(SoundTest, FirstStartWritesTheDefaultsAndOutOfRangeVolumesAreClamped) {
    // The first access brings the controller up, and that is what writes the defaults read below.
    Sound();
    // The volume key is spelled BMG_Volume and the mute key BGM_Mute; both spellings must stay as
    // they are for stored settings to be found.
    EXPECT_FLOAT_EQ(eng->Settings().GetFloat("BMG_Volume"), 1.0f);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(eng->Settings().GetInt("Effect_Mute", -1), 0);

    // Written past the controller, so the clamping must happen on reading: 7.5 becomes 1 and -2
    // becomes 0.
    eng->Settings().SetFloat("BMG_Volume", 7.5f);
    eng->Settings().SetFloat("Effect_Volume", -2.0f);
    Restart();
    EXPECT_FLOAT_EQ(Sound().bgmVolume, 1.0f);
    EXPECT_FLOAT_EQ(Sound().effectVolume, 0.0f);
}

TEST_F(SoundTest, MusicFadesInOverFiveSecondsAlongTheCurve) {
    Sound().VolumeChange(true, 0.5f);
    Sound().PlayBgmSound(E_BgmSoundList::Phase2, 0.5f);
    // The delay of 0.5 s is 30 frames: after 29 the track is still waiting, and after two more it
    // has begun.
    Step(29);
    EXPECT_FALSE(Sound().bgm->IsPlaying());  // still in the delay
    EXPECT_EQ(Sound().CurrentBgm(), E_BgmSoundList::None);
    Step(2);
    ASSERT_TRUE(Sound().bgm->IsPlaying());
    EXPECT_TRUE(Sound().bgm->Loop());
    // The clip list is indexed by the enum value: Intro is 0, World 1 and Phase2 3.
    EXPECT_EQ(Sound().bgm->Clip(), Sound().bgmList[3]);
    EXPECT_EQ(Sound().CurrentBgm(), E_BgmSoundList::Phase2);

    // Half-way the fade stands at 0.5 * min(1, 0.5 * 0.5): quadratic in the chosen volume.
    Step(149);
    // 29 + 2 + 149 = 180 frames are 3 s; less the delay, that is 2.5 s of the 5 s fade.
    EXPECT_NEAR(Sound().bgm->Volume(), 0.125f, 0.01f);
    Step(160);
    // The curve itself ends at 0.5 * 0.5 = 0.25 for this volume, so the end of the fade must set
    // the chosen volume outright.
    EXPECT_FLOAT_EQ(Sound().bgm->Volume(), 0.5f);

    // FadeVolume takes the chosen volume and the progress and gives volume * min(1, volume *
    // progress). Progress past the end is capped: 1 * min(1, 3) = 1.
    EXPECT_FLOAT_EQ(SoundController::FadeVolume(1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(SoundController::FadeVolume(1.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(SoundController::FadeVolume(0.5f, 1.0f), 0.25f);
}

TEST_F(SoundTest, ARestartedFadeBeginsFromTheChosenVolumeAndNoneKeepsTheTrack) {
    Sound().PlayBgmSound(E_BgmSoundList::World, 0);
    Step(60);  // one second into the fade
    // One of five seconds gives 1 * min(1, 0.2) = 0.2.
    EXPECT_NEAR(Sound().bgm->Volume(), 0.2f, 0.02f);

    // None stops the fade (the track comes back to full volume) but keeps it playing.
    Sound().PlayBgmSound(E_BgmSoundList::None, 0);
    // Read before the next step: the volume is restored within the call, not a frame later.
    EXPECT_FLOAT_EQ(Sound().bgm->Volume(), 1.0f);
    Step(30);
    EXPECT_TRUE(Sound().bgm->IsPlaying());
    EXPECT_EQ(Sound().bgm->Clip(), Sound().bgmList[1]);
    EXPECT_EQ(Sound().CurrentBgm(), E_BgmSoundList::World);
    EXPECT_FLOAT_EQ(Sound().bgm->Volume(), 1.0f);

    Sound().PlayBgmSound(E_BgmSoundList::Intro, 0);
    Step(2);
    EXPECT_EQ(Sound().bgm->Clip(), Sound().bgmList[0]);
    // Two frames into a new fade the curve stands near 0.007, so a fade that went on from full
    // volume would fail here.
    EXPECT_LT(Sound().bgm->Volume(), 0.05f);
    EXPECT_EQ(Device().PlayingCount(), 1u);  // the old track does not go on underneath
}

TEST_F(SoundTest, ALaterEffectDropsOneStillWaitingAndEffectsOverlapOnThePlayer) {
    Sound().PlayEffectSound(E_EffectSoundList::StageClear, 1.0f);
    Sound().PlayEffectSound(E_EffectSoundList::ButtonClick, 0);
    Step();
    EXPECT_EQ(Device().PlayingCount(), 1u);
    // 1.5 s pass, beyond the one-second delay of the dropped effect, so it would have started by
    // now.
    Step(90);
    EXPECT_EQ(Device().PlayingCount(), 0u);  // the stage clear never came

    // Neither has a delay, so the first is not left waiting and the second has nothing to drop.
    Sound().PlayEffectSound(E_EffectSoundList::LevelUp, 0);
    Sound().PlayEffectSound(E_EffectSoundList::Reward, 0);
    Step();
    EXPECT_EQ(Device().PlayingCount(), 2u);
}

TEST_F(SoundTest, TankSoundsOverlapEachOnAPooledPlayerThatIsFreedWhenDone) {
    Sound().PlayTankSound(kCannon, 0);
    Sound().PlayTankSound("Sound/Effect/BulletFire/hit_blast", 0);
    // Checked before a step: the players are taken within the call itself.
    ASSERT_EQ(TankPlayers().size(), 2u);
    Step();
    EXPECT_EQ(Device().PlayingCount(), 2u);
    EXPECT_EQ(ActiveTankPlayers(), 2);

    Step(60);  // both clips are shorter than a second
    EXPECT_EQ(Device().PlayingCount(), 0u);
    EXPECT_EQ(ActiveTankPlayers(), 0);

    // The next sound reuses a pooled player instead of making a third.
    Sound().PlayTankSound(kCannon, 0);
    EXPECT_EQ(TankPlayers().size(), 2u);
    EXPECT_EQ(ActiveTankPlayers(), 1);
}

TEST_F(SoundTest, ATankSoundWhileEffectsAreMutedIsNotHeardAndItsPlayerIsFreedNextFrame) {
    Sound().MuteChange(false, true);
    Sound().PlayTankSound(kCannon, 0);
    ASSERT_EQ(TankPlayers().size(), 1u);
    // The player is taken even though nothing is heard; the next frame finds it not playing and
    // returns it to the pool.
    EXPECT_TRUE(TankPlayers()[0]->ActiveSelf());
    EXPECT_EQ(Device().PlayingCount(), 0u);
    Step();
    EXPECT_FALSE(TankPlayers()[0]->ActiveSelf());
    EXPECT_EQ(Device().PlayingCount(), 0u);
}

TEST_F(SoundTest, TankSoundsTakeTheEffectVolumeAndAMissingClipPlaysNothing) {
    Sound().VolumeChange(false, 0.4f);
    Sound().PlayTankSound(kCannon, 0);
    SoundBase* player = TankPlayers()[0]->GetComponent<SoundBase>();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->audiosource->Volume(), 0.4f);
    EXPECT_FALSE(player->audiosource->Loop());

    Sound().PlayTankSound("Sound/Effect/BulletFire/no_such_sound", 0);
    // No frame has run, so the first player is still in use; a missing clip that took a player
    // would have made a second.
    EXPECT_EQ(TankPlayers().size(), 1u);

    // A cached clip is taken before the resources are asked.
    Sound().tankEffectList["Sound/Effect/BulletFire/cached"] = std::make_shared<engine::AudioClip>("cached", 0.1);
    Sound().PlayTankSound("Sound/Effect/BulletFire/cached", 0);
    EXPECT_EQ(TankPlayers().size(), 2u);
}

// Every sound the game names is shipped and decodes: the two lists and each tank's fire and hit.
TEST_F(SoundTest, EveryNamedSoundIsShipped) {
    for (std::size_t i = 0; i < Sound().bgmList.size(); ++i)
        EXPECT_NE(Sound().bgmList[i], nullptr) << SoundController::BgmPath(static_cast<E_BgmSoundList>(i));
    EXPECT_EQ(Sound().bgmList.size(), 7u);
    for (std::size_t i = 0; i < Sound().effectList.size(); ++i)
        EXPECT_NE(Sound().effectList[i], nullptr) << SoundController::EffectPath(static_cast<E_EffectSoundList>(i));
    EXPECT_EQ(Sound().effectList.size(), 7u);

    const auto table = TableController::LoadAll(CSVReader::FolderLoader(BRASSHOLD_SOURCE_DIR "/assets"));
    std::vector<std::string> names{"23934 spooky wind blow-full"};  // the wind tank's tornado
    for (const auto& [index, tank] : table->dic_TankBaseData) {
        names.push_back(tank.fire_sound);
        names.push_back(tank.explosionSound);
    }
    // Guards against a table that loaded empty, with which the loop below would pass without
    // testing a thing.
    ASSERT_GT(names.size(), 20u);
    for (const std::string& n : names) {
        // Both words stand in the table for no sound, so there is no clip to look for.
        if (n == "none" || n == "-") continue;
        // LoadClip finds the clip and Decoded supplies its samples, so a file that is present but
        // cannot be decoded fails too.
        const auto clip = eng->Res().Decoded(eng->Res().LoadClip("Sound/Effect/BulletFire/" + n));
        ASSERT_NE(clip, nullptr) << n;
        EXPECT_TRUE(clip->HasSamples()) << n;
        EXPECT_EQ(clip->sampleRate, 22050) << n;
        EXPECT_EQ(clip->channels, 1) << n;
    }
}

}  // namespace
