/*
 * Moves between scenes behind a progress bar and applies the player's picture settings to each new
 * scene's camera. MoveScene starts a routine that loads the scene, starts its music, lets it
 * activate and then binds the camera. The bar has two drivers, the load itself and the timed
 * routine that a scene's entry starts through Loading; _entryLoading decides which of them may
 * move or hide it.
 */
#include "shell/SceneController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/PostProcessVolume.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/ServerClock.h"
#include "shell/MainController.h"
#include "shell/SoundController.h"

using engine::Engine;

void SceneController::Awake() {
    Singleton<SceneController>::Awake();
    // Only the registered instance goes on to read the settings.
    if (!IsTheInstance()) return;
    engine::SettingsStore& settings = Engine::Current().Settings();
    contrast = settings.GetFloat("Contrast", 1.0f);
    saturation = settings.GetFloat("Saturation", 0.5f);
    graphicBaseMode = settings.GetInt("GraphicMode", 0) == 0;
}

const char* SceneController::SceneName(SCENENAME scene) {
    switch (scene) {
        case SCENENAME::IntroScene: return "IntroScene";
        case SCENENAME::WorldScene: return "WorldScene";
        case SCENENAME::MainScene: return "MainScene";
    }
    return "IntroScene";
}

// The event map is tested first because its index is not a place in the chapter order. Other
// chapters map by offset, chapter 0 to the list's value 2 and chapter 3 to 5, so the order of
// E_BgmSoundList must follow the chapters.
E_BgmSoundList SceneController::SceneMusic(SCENENAME scene, int chapterIndex) {
    switch (scene) {
        case SCENENAME::MainScene:
            if (chapterIndex == ConstValue::EVENTMAP_INDEX) return E_BgmSoundList::EventMap1;
            return static_cast<E_BgmSoundList>(chapterIndex + 2);
        case SCENENAME::WorldScene: return E_BgmSoundList::World;
        case SCENENAME::IntroScene: return E_BgmSoundList::Intro;
    }
    return E_BgmSoundList::None;
}

void SceneController::MoveScene(SCENENAME scene) {
    const int chapter = MainController::instance ? MainController::instance->curChapterIndex : 0;
    const E_BgmSoundList sound = SceneMusic(scene, chapter);
    // A move requested during another one replaces it, so two load routines do not drive the bar
    // together.
    StopRoutine(_coLoadScene);
    _coLoadScene = StartRoutine(StartLoadScene(scene, sound));
    // Already names the target while the load is still running, so the back key is judged by the
    // scene being entered.
    curScene = scene;
    // A time scale changed in the scene being left must not carry over into the next one.
    engine::Time::SetTimeScale(1.0f);
}

engine::Routine SceneController::StartLoadScene(SCENENAME scene, E_BgmSoundList sound) {
    engine::SceneManager& scenes = Engine::Current().Scenes();
    _sceneLoading = true;
    // A scene left while its entry was still loading holds the bar no more.
    StopRoutine(_coLoadingBar);
    _entryLoading = false;
    // The bar shows the load itself, so it stands up from the first frame of the move.
    ShowProgress(true);
    if (loading) {
        _op = scenes.LoadAsync(SceneName(scene));
        // Holds the new scene back until the loop below has started its music.
        _op->allowActivation = false;
        loading->SetActive(true);
    } else {
        co_await engine::NextFrame{};
        _op = scenes.LoadAsync(SceneName(scene));
        _op->allowActivation = false;
    }
    while (!_op->isDone) {
        if (!_entryLoading) SetBar(kLoadShare * _op->progress);
        // The flag test makes this happen once per load; without it the music would be started
        // again on every later frame.
        if (_op->progress >= 0.9f && !_op->allowActivation) {
            SoundController::Instance()->PlayBgmSound(sound, 0.5f);
            _op->allowActivation = true;
        }
        co_await engine::NextFrame{};
    }
    _sceneLoading = false;
    if (loading) loading->SetActive(false);
    // A scene whose entry still loads keeps the bar until it calls Loading(false).
    if (!_entryLoading) {
        SetBar(1.0f);
        ShowProgress(false);
    }
    BindCamera();
}

void SceneController::ShowProgress(bool show) {
    if (show) LoadingTip("");
    if (progressLoading) progressLoading->SetActive(show);
}

void SceneController::BindCamera() {
    engine::SceneObject* camera = Engine::Current().FindObject("Main Camera");
    auto* volume = camera ? camera->GetComponent<engine::PostProcessVolume>() : nullptr;
    // _cg is set only if colour grading exists too, which lets the Change methods test this one
    // pointer before they use both.
    _cg = (volume && volume->colorGrading) ? volume : nullptr;
    if (_cg) {
        ChangeContrast(contrast);
        ChangeSaturation(saturation);
        ChangeGraphicMode(graphicBaseMode);
    }
}

// Loading(true) hands the bar to a timed routine, and Loading(false) fills and hides it. A scene
// that calls the first must call the second, since StartLoadScene leaves the bar up while
// _entryLoading is set.
void SceneController::Loading(bool isActive, float playtime) {
    LoadingTip("");
    StopRoutine(_coLoadingBar);
    _entryLoading = isActive;
    if (!isActive) {
        SetBar(1.0f);
        ShowProgress(false);
        return;
    }
    ShowProgress(true);
    _coLoadingBar = StartRoutine(LoadingBar(playtime));
}

engine::Routine SceneController::LoadingBar(float playtime) {
    // After a scene load the bar goes on from the load's share instead of falling back to 0.
    const float from = _sceneLoading ? kLoadShare : 0.0f;
    float t = 0;
    SetBar(from);
    while (t < 1.0f) {
        // The lower bound avoids a division by zero when playtime is 0. With a playtime of 2, a
        // frame of 0.1 s adds 0.05.
        t += engine::Time::DeltaTime() / std::max(playtime, 1e-6f);
        // Stops at 0.95, so the bar looks full only when Loading(false) sets it to 1.
        SetBar(from + (0.95f - from) * std::min(t, 1.0f));
        co_await engine::NextFrame{};
    }
}

void SceneController::SetBar(float value) {
    if (loadingBar) loadingBar->SetValue(value);
}

void SceneController::LoadingTip(const std::string& tip) {
    if (loadingTip) loadingTip->SetText(tip);
}

// Maps 1 to a neutral 0, 0 to -40 and 2 to 40. Without a bound volume the value is dropped, and
// the `contrast` field keeps what it had.
void SceneController::ChangeContrast(float value) {
    if (!_cg) return;
    contrast = value;
    _cg->colorGrading->contrast = value * 40.0f - 40.0f;
}

// Here 0.5 is the neutral value: 0 gives -100 and 1 gives 100.
void SceneController::ChangeSaturation(float value) {
    if (!_cg) return;
    saturation = value;
    _cg->colorGrading->saturation = value * 200.0f - 100.0f;
}

void SceneController::ChangeGraphicMode(bool isBase) {
    if (!_cg) return;
    graphicBaseMode = isBase;
    const float x = isBase ? 1.0f : 0.9f;
    _cg->colorGrading->colorFilter = {x, x, x, 1.0f};
    // Written at once, unlike contrast and saturation, which wait for their Save methods. 0 stands
    // for the base mode, matching the test in Awake.
    Engine::Current().Settings().SetInt("GraphicMode", isBase ? 0 : 1);
}

void SceneController::ContrastSave() { Engine::Current().Settings().SetFloat("Contrast", contrast); }

void SceneController::SaturationSave() { Engine::Current().Settings().SetFloat("Saturation", saturation); }

void SceneController::OnApplicationPause(bool pause) {
    // Back from the background: the clock asks for a fresh server time.
    if (!pause) ServerClock::Shared().GetServerTime(true);
}
