/*
 * Checks how CommonButton wraps a plain engine Button: a click plays a sound, runs the bound
 * actions and then starts the bound routines. InitButton replaces what was bound, while SetOnOff
 * sets the look and the clickability separately. The tests click the real button object and
 * compare a log of what ran, and in what order, with the count of playing voices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/AudioClip.h"
#include "engine/AudioSystem.h"
#include "engine/NullAudioDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/SoundController.h"
#include "ui/CommonButton.h"

namespace widgettest {
namespace {

using CustomUI::CommonButton;

struct CommonButtonTest : WidgetFixture {
    std::vector<std::string> log;
    CommonButton* button = nullptr;

    CommonButtonTest() {
        engine::Button& b = UiFactory::MakeButton(*canvas, "Buy", {0, -200}, {220, 90}, "btn_blue", "Buy");
        // CommonButton sits on the same object as the Button and its Image, which is why the
        // helpers reach both through Owner.
        button = &b.Owner().AddComponent<CommonButton>();
    }
    engine::Image& Picture() { return *button->Owner().GetComponent<engine::Image>(); }
    std::size_t SoundsPlaying() {
        return static_cast<engine::NullAudioDevice&>(eng.Audio().Device()).PlayingCount();
    }
};

TEST_F(CommonButtonTest, BindingAgainLeavesOnlyTheSecondAction) {
    button->InitButton([this] { log.push_back("first"); });
    button->InitButton([this] { log.push_back("second"); });
    Click(button->Owner());
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    // A second handler on onClick would run the bound actions twice for one click.
    EXPECT_EQ(button->GetButton()->onClick.Count(), 1u);

    // Binding without an action keeps the actions and still leaves one click handler.
    button->InitButton();
    Click(button->Owner());
    EXPECT_EQ(log, (std::vector<std::string>{"second", "second"}));
    EXPECT_EQ(button->GetButton()->onClick.Count(), 1u);
}

TEST_F(CommonButtonTest, AClickPlaysItsSoundThenTheActionsThenStartsTheRoutines) {
    button->clickSound = E_EffectSoundList::TankSeat;
    // The routine's captured this lives in the closure and not in the coroutine frame, so the
    // closure must be kept for as long as the routine runs.
    button->InitButton([this] { log.push_back("action"); }, [this]() -> engine::Routine {
        log.push_back("routine starts");
        co_await engine::NextFrame{};
        log.push_back("routine next frame");
    });
    Click(button->Owner());
    // The routine runs inside the click up to its first co_await; the rest follows on the next
    // step.
    EXPECT_EQ(log, (std::vector<std::string>{"action", "routine starts"}));
    EXPECT_EQ(SoundsPlaying(), 1u);
    Step();
    EXPECT_EQ(log.back(), "routine next frame");

    // The sound is the configured one.
    SoundController& sound = *SoundController::Instance();
    ASSERT_NE(sound.effectList[1], nullptr);
    EXPECT_EQ(sound.effectList[1]->name, "TankSeat");
}

TEST_F(CommonButtonTest, SwitchedOffItLooksDarkGreyAndIgnoresClicks) {
    const engine::AtlasSprite on = Picture().GetSprite();
    button->InitButton([this] { log.push_back("click"); });
    // The first argument sets the look, the second whether clicks are taken.
    button->SetOnOff(false, false);
    EXPECT_EQ(Picture().GetSprite().name, "common_button_darkgray_square");
    EXPECT_EQ(Picture().GetSprite().atlas, "CommonUIAtlas");
    Click(button->Owner());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SoundsPlaying(), 0u);

    // Rebinding while off must not take the grey look as the "on" look.
    button->InitButton([this] { log.push_back("rebound"); });
    button->SetOnOff(true, true);
    EXPECT_EQ(Picture().GetSprite(), on);
    Click(button->Owner());
    EXPECT_EQ(log, std::vector<std::string>{"rebound"});

    // Off but clickable: the look changes, the click still works.
    button->SetOnOff(false, true);
    Click(button->Owner());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CommonButtonTest, AnActionThatRebindsTheButtonDoesNotRunTheNewActionInTheSameClick) {
    button->InitButton([this] {
        log.push_back("old");
        // This replaces the action that is running at this moment, so the click has to keep the
        // old one alive until it returns and must not go on to the new one.
        button->InitButton([this] { log.push_back("new"); });
    });
    Click(button->Owner());
    EXPECT_EQ(log, std::vector<std::string>{"old"});
    Click(button->Owner());
    EXPECT_EQ(log, (std::vector<std::string>{"old", "new"}));
}

}  // namespace
}  // namespace widgettest
