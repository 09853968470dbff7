/*
 * Drives the whole game through scene moves and checks what a move must leave behind: the right
 * active scene, its music, a closed loading bar and the long-lived controllers. Tests ask
 * SceneController for a move, then step frames until the load is done and the active scene carries
 * the expected name. Settings are checked across a restart on the same data folder, and the
 * loading bar is also sampled once per frame as it appears on screen.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/PostProcessVolume.h"
#include "engine/SceneObject.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiScanner.h"
#include "online/LoginController.h"
#include "shell/MainController.h"
#include "shell/SceneController.h"
#include "shell/SoundController.h"

namespace {

using SCENENAME = ConstValue::SCENENAME;

struct SceneFlowTest : GameFixture {
    void SetUp() override { Start(); }
    // Also serves as a restart in mid-test: StartGame drops the old app but keeps the data folder,
    // so saved settings carry over while pointers into the old game dangle.
    void Start() {
        StartGame(7);
        app->RunHeadless(2);
    }
    std::string ActiveScene() { return app->Engine().Scenes().Active()->Name(); }
    // Steps until the scene move has finished (the loading picture is hidden again).
    void RunUntilLoaded(int limit = 300) {
        ASSERT_TRUE(RunUntil([this] { return Loaded(); }, limit));
        app->RunHeadless(40);  // the track starts half a second after the load
    }
    bool Loaded() {
        SceneController* sc = SceneController::Instance();
        // CurrentLoad is tested first because it can be empty. A finished load is not enough by
        // itself: the active scene must also be the one curScene names.
        return sc->CurrentLoad() && sc->CurrentLoad()->isDone && ActiveSceneIs(sc->curScene);
    }
    bool ActiveSceneIs(SCENENAME s) { return ActiveScene() == SceneController::SceneName(s); }
};

TEST_F(SceneFlowTest, IntroStartsControllersAndEnterButtonMovesToWorld) {
    EXPECT_EQ(ActiveScene(), "IntroScene");
    ASSERT_TRUE(MainController::instance);
    EXPECT_NE(app->Engine().FindObject("TableController"), nullptr);
    EXPECT_NE(app->Engine().FindObject("PopupCanvas"), nullptr);
    // The enter button appears once the player is signed in, at the bottom centre of the title screen.
    ASSERT_TRUE(LoginController::instance);
    engine::SceneObject* enter = LoginController::instance->enterButton.Get();
    ASSERT_NE(enter, nullptr);
    EXPECT_FALSE(enter->ActiveInHierarchy()) << "nothing to enter before the records are loaded";
    // Signing in and loading the records take a number of frames, hence a limit of 600 instead of
    // the usual 300.
    ASSERT_TRUE(RunUntil([enter] { return enter->ActiveInHierarchy(); }, 600));
    // Press and release at one point make a click, so this also proves that the button lies under
    // that spot and receives input.
    app->Engine().Pointer().Press({360, 280});
    app->Engine().Pointer().Release({360, 280});
    RunUntilLoaded();
    EXPECT_EQ(ActiveScene(), "WorldScene");
    EXPECT_EQ(SoundController::Instance()->CurrentBgm(), E_BgmSoundList::World);
    // The long-lived controllers came along.
    EXPECT_TRUE(MainController::instance);
    EXPECT_NE(app->Engine().FindObject("SceneController/LoadingCanvas"), nullptr);
}

TEST_F(SceneFlowTest, BattleMusicFollowsTheChapter) {
    // Chapter indexes start at 0 while the track names start at 1: chapter 0 plays Phase1 and
    // chapter 3 plays Phase4. The event map index has a track of its own.
    struct Case {
        int chapter;
        E_BgmSoundList music;
    } cases[] = {{0, E_BgmSoundList::Phase1}, {3, E_BgmSoundList::Phase4}, {ConstValue::EVENTMAP_INDEX, E_BgmSoundList::EventMap1}};
    for (const Case& c : cases) {
        // Set before the move, so that the chapter is in place when the battle track is chosen.
        MainController::instance->curChapterIndex = c.chapter;
        SceneController::Instance()->MoveScene(SCENENAME::MainScene);
        RunUntilLoaded();
        EXPECT_EQ(ActiveScene(), "MainScene");
        EXPECT_EQ(SoundController::Instance()->CurrentBgm(), c.music) << "chapter " << c.chapter;
    }
    EXPECT_EQ(SceneController::SceneMusic(SCENENAME::IntroScene, 0), E_BgmSoundList::Intro);
}

TEST_F(SceneFlowTest, BattleSceneWakesItsGameControllerBehindAClosedLoadingBar) {
    SceneController::Instance()->MoveScene(SCENENAME::MainScene);
    RunUntilLoaded();
    engine::SceneObject* game = app->Engine().FindObject("GameController");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->ActiveInHierarchy());
    // The bar is hidden but its slider keeps the full value, so both are checked.
    EXPECT_FALSE(SceneController::Instance()->progressLoading->ActiveSelf());
    EXPECT_FLOAT_EQ(SceneController::Instance()->loadingBar->Value(), 1.0f);
}

TEST_F(SceneFlowTest, GraphicsSettingsMapToColourGradingAndPersist) {
    SceneController* sc = SceneController::Instance();
    sc->MoveScene(SCENENAME::WorldScene);
    RunUntilLoaded();
    ASSERT_TRUE(sc->HasColorGrading());
    auto* volume = app->Engine().FindObject("Main Camera")->GetComponent<engine::PostProcessVolume>();
    sc->ChangeContrast(0.5f);
    // The settings run from 0 to 1 and are mapped to grading units: contrast 0.5 becomes -20,
    // while saturation 1 becomes 100 and 0.5 becomes the neutral 0.
    EXPECT_FLOAT_EQ(volume->colorGrading->contrast, -20.0f);
    sc->ChangeSaturation(1.0f);
    EXPECT_FLOAT_EQ(volume->colorGrading->saturation, 100.0f);
    sc->ChangeSaturation(0.5f);
    EXPECT_FLOAT_EQ(volume->colorGrading->saturation, 0.0f);
    sc->ChangeGraphicMode(false);
    EXPECT_FLOAT_EQ(volume->colorGrading->colorFilter.r, 0.9f);
    sc->ChangeContrast(0.25f);
    // Contrast and saturation have save calls of their own. The graphic mode gets none here, yet
    // it must survive the restart below as well.
    sc->ContrastSave();
    sc->SaturationSave();
    Start();  // a new run reads what was saved
    // The controller behind sc went with the old app, so the instance is fetched again.
    SceneController* again = SceneController::Instance();
    EXPECT_FLOAT_EQ(again->contrast, 0.25f);
    EXPECT_FLOAT_EQ(again->saturation, 0.5f);
    EXPECT_FALSE(again->graphicBaseMode);
}

TEST_F(SceneFlowTest, LoadingBarStopsAtNinetyFivePercentUntilClosed) {
    SceneController* sc = SceneController::Instance();
    sc->Loading(true, 1.0f);
    // 120 frames are two seconds, twice the time passed to Loading, so the bar has had time to
    // reach its stop at 0.95; the closing call fills the rest.
    app->RunHeadless(120);
    EXPECT_FLOAT_EQ(sc->loadingBar->Value(), 0.95f);
    EXPECT_TRUE(sc->progressLoading->ActiveSelf());
    sc->Loading(false, 1.0f);
    EXPECT_FLOAT_EQ(sc->loadingBar->Value(), 1.0f);
    EXPECT_FALSE(sc->progressLoading->ActiveSelf());
}

// The loading bar as the screen reader of the driver's dump sees it: its value while it shows,
// -1 while it does not.
float ShownBar(const engine::Engine& eng) {
    for (const engine::UiElement& e : engine::UiScanner::Visible(eng, false))
        if (e.path == "SceneController/LoadingCanvas/progressLoading/loadingBar" && e.kind == "slider") return e.value;
    // Below the 0 at which the bar starts, so a hidden bar cannot be mistaken for an empty one.
    return -1;
}

TEST_F(SceneFlowTest, EveryMoveShowsOneLoadingBarThatOnlyRises) {
    struct Case {
        SCENENAME to;
        int minShownFrames;  // the lobby's entry holds the screen for its loading tips
    } cases[] = {{SCENENAME::MainScene, 3}, {SCENENAME::WorldScene, 80}, {SCENENAME::MainScene, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SceneController::SceneName(c.to));
        SceneController::Instance()->MoveScene(c.to);
        std::vector<float> v;
        for (int frame = 0; frame < 200; ++frame) {
            // Sampled before the step, so v[0] shows the screen right after MoveScene, with no
            // frame run in between.
            v.push_back(ShownBar(app->Engine()));
            app->RunHeadless(1);
        }
        ASSERT_TRUE(ActiveSceneIs(c.to));
        ASSERT_GE(v.front(), 0.0f) << "the bar stands from the frame of the move";
        // The first -1 splits the samples: before it the bar was shown, and from it on each sample
        // must be negative. Its index is also the number of frames shown.
        const auto end = std::find(v.begin(), v.end(), -1.0f);
        ASSERT_NE(end, v.end()) << "the bar goes once the scene is ready";
        EXPECT_TRUE(std::all_of(end, v.end(), [](float x) { return x < 0; })) << "and does not come back";
        EXPECT_GE(end - v.begin(), c.minShownFrames);
        // is_sorted accepts equal neighbours, so a frozen bar would pass here; the count of
        // distinct values in the next check rules that out.
        EXPECT_TRUE(std::is_sorted(v.begin(), end)) << "the bar never falls back";
        EXPECT_GT(std::set<float>(v.begin(), end).size(), 1u) << "the bar moves while it shows";
        EXPECT_FLOAT_EQ(SceneController::Instance()->loadingBar->Value(), 1.0f);
        EXPECT_FALSE(SceneController::Instance()->loading->ActiveSelf());
    }
}

}  // namespace
