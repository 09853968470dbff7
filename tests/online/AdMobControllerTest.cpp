#include <gtest/gtest.h>

#include "../TempFolder.h"

#include <memory>
#include <string>
#include <vector>

#include "data/DataTable.h"
#include "data/LocalizeData.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "online/AdMobController.h"
#include "online/RewardedVideoScreen.h"
#include "online/RewardedVideoStandIn.h"
#include "scenes/AdVideoTemplate.h"
#include "scenes/PopupTemplates.h"
#include "scenes/UiFactory.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Popup_Warning.h"

namespace {

using ADS = ConstValue::ADS_RETURN_TYPE;

// A scene with the popup canvas, a button of the game beneath the video, and the video template.
struct AdTest : ::testing::Test {
    // The order of these members matters: the engine is built on the folder's path and the scene
    // belongs to the engine, so each must come after what it uses. Destruction runs in reverse.
    TempFolder dir;
    engine::Engine eng{engine::EngineConfig{dir.Path(), BRASSHOLD_SOURCE_DIR "/assets", 9, true}};
    engine::Scene& scene = eng.CreateScene("Lobby");
    std::vector<ADS> outcomes;
    int gameButtonClicks = 0;

    AdTest() {
        // Templates are registered before the popup canvas is set up, so that popups and the video
        // can be created from them later.
        RegisterPopupTemplates(eng.Res());
        RegisterAdVideoTemplate(eng.Res());
        scene.Activate();
        CreatePopupCanvas(scene).GetComponent<PopupController>()->Init();
        engine::SceneObject& ui = scene.AddRoot(UiFactory::Canvas("UICanvas", 3));
        UiFactory::MakeButton(ui, "Shop", {0, -300}, {200, 100}, "btn_blue", "Shop")
            .onClick.AddListener([this] { ++gameButtonClicks; });

        auto& tables = scene.CreateRoot("TableController").AddComponent<TableController>();
        // Just the one text the error message needs is filled in. With the language setting made
        // below, its English form, No video, is the one expected.
        tables.dataTable = std::make_unique<DataTable>();
        tables.dataTable->dic_Localize.Set("AdsReady", LocalizeData{"AdsReady", "No video", "광고 없음"});
        TableController::instance = &tables;
        eng.Settings().SetInt("Language", 2);
        AdMobController::Instance();  // as at start-up; it asks for its first video on its first frame
    }
    // This body runs before the members are destroyed, so the static pointers are cleared while
    // the engine still owns the objects. Otherwise the next test would start with pointers into a
    // dead scene.
    ~AdTest() override {
        TableController::instance.Reset();
        PopupController::instance.Reset();
    }

    AdMobController& Ads() { return *AdMobController::Instance(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng.Step();
    }
    void Request() {
        Ads().ShowRewardedAd([this](ADS r) { outcomes.push_back(r); });
    }
    // Null both before the controller has an ad object and while no video is on screen, so a test
    // can use it to ask whether a video is showing.
    RewardedVideoScreen* Screen() {
        engine::SceneObject* s = Ads().rewardedAd ? Ads().rewardedAd->Screen() : nullptr;
        return s ? s->GetComponent<RewardedVideoScreen>() : nullptr;
    }
    // Where the player presses the video's close button.
    void PressClose() {
        RewardedVideoScreen* screen = Screen();
        ASSERT_NE(screen, nullptr);
        // The press goes through the pointer at the button's centre on the canvas, so it also
        // proves that the button can be reached on top of the game. The frame stepped afterwards
        // delivers the click.
        const engine::Vec2 p = engine::UiTree::CanvasRect(screen->closeButton->Owner()).Center();
        eng.Pointer().Press(p);
        eng.Pointer().Release(p);
        Step();
    }
    // Needs a video on screen, since the result of the lookup is used without a check.
    std::string CloseLabel() { return Screen()->closeLabel->GetText(); }
};

TEST_F(AdTest, BeforeTheFirstVideoHasLoadedARequestFailsAtOnce) {
    Request();
    EXPECT_EQ(outcomes, std::vector<ADS>{ADS::LOAD_FAIL});
    Step();  // start: the first load is asked for
    Request();
    EXPECT_EQ(outcomes.size(), 2u);  // its answer comes in a later frame
    // The load is asked for in the first frame and answered in the second, which is where the two
    // steps at the start of the other tests come from.
    Step();
    EXPECT_TRUE(Ads().rewardedAd->IsLoaded());
    EXPECT_EQ(Ads().adUnitId, "desktop-rewarded-video");
    Ads().ShowRewardedAd({});  // no callback: nothing to call, still shown
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(AdTest, WatchedToTheEndAndClosedReportsOneRewardAndNoClose) {
    Step(2);
    Request();
    RewardedVideoScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    Step();
    EXPECT_EQ(screen->countdown->GetText(), "5");
    EXPECT_EQ(CloseLabel(), "Skip");
    // One frame has run already, so these 60 bring the total to 61, just over a second, and the
    // count drops from 5 to 4.
    Step(60);
    EXPECT_EQ(screen->countdown->GetText(), "4");

    // The count runs on real time: a paused game does not hold the video up.
    engine::Time::SetTimeScale(0.0f);
    // 1 + 60 + 250 makes 311 frames, about 5.2 seconds, enough to pass the five-second video
    // although the time scale is zero.
    Step(250);
    EXPECT_TRUE(screen->Finished());
    EXPECT_EQ(CloseLabel(), "Close");
    // The reward is reported when the count ends, before the player closes the video. Closing it
    // later must add nothing to the list.
    EXPECT_EQ(outcomes, std::vector<ADS>{ADS::REWARD_SUC});
    engine::Time::SetTimeScale(1.0f);

    // The video covers the game: a press on a button beneath it goes nowhere.
    const engine::Vec2 shop{360, 640 - 300};
    // The Shop button sits 300 below the canvas centre at (360, 640), which puts it at (360, 340).
    // The same point is pressed again after the video has gone, to show that the spot was right
    // and only the video blocked it.
    eng.Pointer().Press(shop);
    eng.Pointer().Release(shop);
    Step();
    EXPECT_EQ(gameButtonClicks, 0);

    PressClose();
    Step(3);
    EXPECT_EQ(outcomes, std::vector<ADS>{ADS::REWARD_SUC});
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(eng.FindObject("RewardedVideo"), nullptr);
    eng.Pointer().Press(shop);
    eng.Pointer().Release(shop);
    Step();
    EXPECT_EQ(gameButtonClicks, 1);
}

TEST_F(AdTest, ClosedEarlyReportsOneCloseAndTheNextVideoIsReady) {
    Step(2);
    Request();
    // 120 frames are about two of the five seconds, so the close button still acts as a skip.
    Step(120);
    PressClose();
    Step(2);
    EXPECT_EQ(outcomes, std::vector<ADS>{ADS::CLOSE});
    EXPECT_FALSE(Ads().bSuc);

    // A fresh video was loaded for the same unit; this time it is watched.
    ASSERT_TRUE(Ads().rewardedAd->IsLoaded());
    Request();
    // 5 x 60 + 5 gives 305 frames, a few more than the video needs, so rounding in the frame times
    // cannot leave it unfinished.
    Step(RewardedVideoScreen::kSeconds * 60 + 5);
    PressClose();
    Step(2);
    EXPECT_EQ(outcomes, (std::vector<ADS>{ADS::CLOSE, ADS::REWARD_SUC}));
}

TEST_F(AdTest, ARequestWhileAVideoPlaysFailsAndDoesNotSpoilTheRunningOne) {
    Step(2);
    Request();
    std::vector<ADS> second;
    Ads().ShowRewardedAd([&](ADS r) { second.push_back(r); });
    // The refusal is reported inside the call, with no frame stepped in between.
    EXPECT_EQ(second, std::vector<ADS>{ADS::LOAD_FAIL});
    Step(RewardedVideoScreen::kSeconds * 60 + 5);
    // Asked again from inside the reward, before the video is closed.
    Ads().ShowRewardedAd([&](ADS r) { second.push_back(r); });
    PressClose();
    Step(2);
    EXPECT_EQ(outcomes, std::vector<ADS>{ADS::REWARD_SUC});
    // Both refusals went to the second caller and the reward to the first, so a refused request
    // must not replace the callback of the running video. A finished video still counts as playing
    // until it is closed.
    EXPECT_EQ(second, (std::vector<ADS>{ADS::LOAD_FAIL, ADS::LOAD_FAIL}));
}

TEST_F(AdTest, NoFillAnswersLoadFailUntilRestartAndTheErrorMessageCallsBack) {
    // Set before the first frame, because that is when the controller asks for its only load.
    eng.Settings().SetInt(std::string(RewardedVideoStandIn::kNoFillKey), 1);
    Step(3);
    EXPECT_FALSE(Ads().rewardedAd->IsLoaded());
    // Clearing the setting does not bring a video: no load is tried again until one was shown.
    eng.Settings().SetInt(std::string(RewardedVideoStandIn::kNoFillKey), 0);
    Step(3);
    Request();
    EXPECT_EQ(outcomes, std::vector<ADS>{ADS::LOAD_FAIL});
    EXPECT_EQ(Screen(), nullptr);

    bool told = false;
    Ads().ShowErrorPopup([&] { told = true; });
    auto* warning = dynamic_cast<Popup_Warning*>(PopupController::instance->CurPopupOpen());
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->msg->GetText(), "No video");
    // The message calls back some frames later, so the loop waits for it, but at most 200 frames,
    // so that a lost callback fails the test instead of hanging it.
    for (int i = 0; i < 200 && !told; ++i) Step();
    EXPECT_TRUE(told);
    EXPECT_FALSE(PopupController::instance->IsPopupOpen());
}

TEST_F(AdTest, TheUnitIdComesFromTheSettingsAndAnEmptyOneNeverLoads) {
    // The controller already exists by now, so the setting can only take effect if the id is read
    // on a later frame, not on creation.
    eng.Settings().SetString(std::string(AdMobController::kAdUnitIdKey), "");
    Step(3);
    EXPECT_EQ(Ads().adUnitId, "");
    Request();
    EXPECT_EQ(outcomes, std::vector<ADS>{ADS::LOAD_FAIL});
}

TEST_F(AdTest, TheTestButtonShowsAVideoWhoseOutcomeIsIgnored) {
    engine::SceneObject& ui = *eng.FindObject("UICanvas");
    engine::Button& b = UiFactory::MakeButton(ui, "AdsTest", {-250, 560}, {200, 100}, "btn_blue", "Ad");
    // The button is handed over before any frame has run, so it is in place when the controller
    // starts.
    Ads().adsTestButton = &b.Owner().AddComponent<CustomUI::CommonButton>();
    Step(2);
    const engine::Vec2 p = engine::UiTree::CanvasRect(b.Owner()).Center();
    eng.Pointer().Press(p);
    eng.Pointer().Release(p);
    Step();
    ASSERT_NE(Screen(), nullptr);
    PressClose();
    Step(2);
    // The list is filled only by callbacks passed through Request, and this video was started by
    // the button alone.
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(Ads().rewardedAd->IsLoaded());
}

}  // namespace
