/*
 * Pauses a running battle and checks that its clock stands still, that each way out leads where it
 * should, and that the sound controls reach both the sound controller and the stored settings.
 * SetUp starts the battle, so a test begins in play. PauseByHud or the back key then brings it
 * into the pause, and the popup's buttons or the same key bring it out again.
 */
#include <gtest/gtest.h>

#include "BattleEndFixture.h"
#include "battle/popups/Popup_Pause.h"
#include "battle/hud/UIController.h"
#include "engine/ui/Slider.h"
#include "player/PlayerPrefsData.h"
#include "shell/SoundController.h"

namespace battleend {
namespace {

struct PopupPauseTest : BattleEndFixture {
    void SetUp() override { StartBattle(); }

    // The HUD's pause button, pressed as a player would.
    Popup_Pause& PauseByHud() {
        Click(Part(Game().uiController()->Owner(), "TopUI/btn_Play"));
        EXPECT_EQ(Game().gameState(), State::E_PAUSE);
        auto* pause = OpenPopup<Popup_Pause>(E_POPUP::Pause);
        // The function must return a reference, so a popup that failed to open can only be
        // reported by throwing.
        if (!pause) throw std::runtime_error("the pause popup did not open");
        return *pause;
    }
    // Turns a fraction of the slider's width into a canvas point at mid-height: 0 is the left edge
    // and 1 the right. A slider that starts at x 100 and is 200 wide gives x 150 for 0.25.
    engine::Vec2 AlongSlider(const engine::SceneObject& slider, float t) {
        const engine::Rect r = engine::UiTree::CanvasRect(slider);
        return {r.min.x + r.Width() * t, r.Center().y};
    }
};

TEST_F(PopupPauseTest, CloseAndPlayResumeTheFrozenBattle) {
    // Both buttons are tried in one battle, so the second round also shows that a resumed battle
    // can be paused again.
    for (const char* button : {"Context/close", "Context/play"}) {
        SCOPED_TRACE(button);
        Popup_Pause& pause = PauseByHud();
        EXPECT_TRUE(Game().bPause());
        const float clock = Game().elapsedTime();
        RunFor(2);
        // Compared exactly, because not even one frame may be added to the clock.
        EXPECT_EQ(Game().elapsedTime(), clock) << "the wave clock stands while paused";

        Click(pause, button);
        EXPECT_EQ(Game().gameState(), State::E_PLAY);
        EXPECT_FALSE(Game().bPause());
        EXPECT_FALSE(IsOpen(E_POPUP::Pause));
        // The block beneath the popups has to be switched off too, not just the popup itself.
        EXPECT_FALSE(Popups().Block()->ActiveSelf());
        RunFor(1);
        EXPECT_GT(Game().elapsedTime(), clock);
    }
}

TEST_F(PopupPauseTest, HomeLeavesTheBattleForTheWorldScene) {
    Popup_Pause& pause = PauseByHud();
    Click(pause, "Context/home");
    EXPECT_FALSE(IsOpen(E_POPUP::Pause));
    // The popup closes with the press, but the change of scene takes further frames.
    ASSERT_TRUE(RunUntil([this] { return Eng().Scenes().Active()->Name() == "WorldScene"; }, 600));
    EXPECT_EQ(SceneController::Instance()->curScene, ConstValue::SCENENAME::WorldScene);
    EXPECT_FALSE(GameController::instance);
}

TEST_F(PopupPauseTest, MuteSwitchesAndSlidersChangeTheSoundAndItsSettings) {
    SoundController& sound = *SoundController::Instance();
    // Set before the popup opens, with two different values so that swapped sliders would be
    // noticed. The flag true selects the BGM and false the effects.
    sound.VolumeChange(true, 0.8f);
    sound.VolumeChange(false, 0.6f);
    Popup_Pause& pause = PauseByHud();
    // Opening shows the current state.
    EXPECT_TRUE(Part(pause, "Context/BGM_Toggle/BGM_On").ActiveSelf());
    EXPECT_FALSE(Part(pause, "Context/BGM_Toggle/BGM_Off").ActiveSelf());
    EXPECT_FLOAT_EQ(pause.sliderBGM->Value(), 0.8f);
    EXPECT_FLOAT_EQ(pause.sliderEffect->Value(), 0.6f);

    Click(pause, "Context/BGM_Toggle");
    EXPECT_TRUE(sound.bgmMute);
    EXPECT_FALSE(Part(pause, "Context/BGM_Toggle/BGM_On").ActiveSelf());
    EXPECT_TRUE(Part(pause, "Context/BGM_Toggle/BGM_Off").ActiveSelf());
    // The default of -1 is neither on nor off, so a setting that was never stored cannot pass as
    // one.
    EXPECT_EQ(PlayerPrefsData::GetIntData(ePlayerPrefsData::BGM_Mute, -1), 1);
    EXPECT_FALSE(sound.effectMute);

    Click(pause, "Context/effect_Toggle");
    EXPECT_TRUE(sound.effectMute);
    EXPECT_TRUE(Part(pause, "Context/effect_Toggle/effect_Off").ActiveSelf());
    EXPECT_EQ(PlayerPrefsData::GetIntData(ePlayerPrefsData::Effect_Mute, -1), 1);
    Click(pause, "Context/BGM_Toggle");
    EXPECT_FALSE(sound.bgmMute);
    EXPECT_EQ(PlayerPrefsData::GetIntData(ePlayerPrefsData::BGM_Mute, -1), 0);

    Click(AlongSlider(Part(pause, "Context/sliderBGM"), 0.25f));
    // The press is placed by canvas geometry, so the volume is compared with a tolerance.
    EXPECT_NEAR(sound.bgmVolume, 0.25f, 0.02f);
    Click(AlongSlider(Part(pause, "Context/sliderEffect"), 0.75f));
    EXPECT_NEAR(sound.effectVolume, 0.75f, 0.02f);
    EXPECT_EQ(Game().gameState(), State::E_PAUSE) << "the sound settings leave the pause as it is";

    // Reopened later, the popup shows what was chosen.
    Click(pause, "Context/play");
    Popup_Pause& again = PauseByHud();
    EXPECT_NEAR(again.sliderBGM->Value(), 0.25f, 0.02f);
    EXPECT_TRUE(Part(again, "Context/effect_Toggle/effect_Off").ActiveSelf());
    // The BGM was switched twice and is on again, while the effects were switched once and stay
    // off.
    EXPECT_TRUE(Part(again, "Context/BGM_Toggle/BGM_On").ActiveSelf());
}

}  // namespace
}  // namespace battleend

namespace battleend {
namespace {

// One key does both: in play it opens the pause, and in the pause it closes the popup and resumes.
TEST_F(PopupPauseTest, TheBackKeyPausesAndResumes) {
    Eng().Keys().PressKey(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(Game().gameState(), State::E_PAUSE);
    EXPECT_TRUE(IsOpen(E_POPUP::Pause));
    Step(5);
    Eng().Keys().PressKey(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(Game().gameState(), State::E_PLAY);
    EXPECT_FALSE(IsOpen(E_POPUP::Pause));
    EXPECT_FALSE(Game().bPause());
}

}  // namespace
}  // namespace battleend
