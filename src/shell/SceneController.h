#pragma once
// Moves between the three scenes behind the loading screen and keeps the graphics settings
// (contrast, saturation, graphic mode) that every scene's camera applies.
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "core/ConstValue.h"
#include "core/E_BgmSoundList.h"
#include "core/Singleton.h"

namespace engine {
class AsyncLoad;
class PostProcessVolume;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

class SceneController : public Singleton<SceneController> {
public:
    using SCENENAME = ConstValue::SCENENAME;

    SCENENAME curScene = SCENENAME::IntroScene;
    engine::Ref<engine::SceneObject> canvas;
    engine::Ref<engine::SceneObject> loading;
    engine::Ref<engine::SceneObject> progressLoading;
    engine::Ref<engine::Text> loadingTip;
    engine::Ref<engine::Slider> loadingBar;

    float contrast = 1.0f;
    float saturation = 0.5f;
    bool graphicBaseMode = true;
    bool isStartGameToWorld = true;
    bool isEventMapPlay = false;

    void MoveScene(SCENENAME scene);
    void Loading(bool isActive, float playtime);
    void LoadingTip(const std::string& tip);

    void ChangeContrast(float value);
    void ChangeSaturation(float value);
    void ChangeGraphicMode(bool isBase);
    void ContrastSave();
    void SaturationSave();

    // The music a scene plays: its index in the music list.
    static E_BgmSoundList SceneMusic(SCENENAME scene, int chapterIndex);
    static const char* SceneName(SCENENAME scene);
    bool HasColorGrading() const { return static_cast<bool>(_cg); }
    const engine::AsyncLoad* CurrentLoad() const { return _op.get(); }

    void OnApplicationPause(bool pause) override;

protected:
    void Awake() override;

private:
    engine::Routine StartLoadScene(SCENENAME scene, E_BgmSoundList sound);
    engine::Routine LoadingBar(float playtime);
    void BindCamera();
    void SetBar(float value);
    void ShowProgress(bool show);

    // The part of the bar the background load fills; a scene entry's own loading fills the rest.
    static constexpr float kLoadShare = 0.5f;
    bool _sceneLoading = false;  // a scene move is under way
    bool _entryLoading = false;  // the new scene's entry holds the loading screen (Loading(true))

    engine::RoutineId _coLoadingBar;
    engine::RoutineId _coLoadScene;
    std::shared_ptr<engine::AsyncLoad> _op;
    engine::Ref<engine::PostProcessVolume> _cg;
};
