#pragma once
// The world map: one page per chapter, previous and next with a short lock, the start button (and
// its greyed copy while the chapter is locked) and the chapter-reward button with its "new" marker.
#include "core/BaseController.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}
namespace CustomUI {
class CommonButton;
}
class PopupBase;
class Scroll;

class WorldMapController : public BaseController {
public:
    static inline engine::Ref<WorldMapController> instance;

    // Set by the scene.
    engine::Ref<CustomUI::CommonButton> gameStart;
    engine::Ref<engine::SceneObject> disableGameStartButton;
    engine::Ref<CustomUI::CommonButton> Button_Prev;
    engine::Ref<CustomUI::CommonButton> Button_Next;
    engine::Ref<CustomUI::CommonButton> Button_Reward;
    engine::Ref<engine::SceneObject> goNewIcon;
    engine::Ref<Scroll> _worldScroll;
    // The stage-reward popup while it is open.
    engine::Ref<PopupBase> stageReward;

    void Init() override;
    void InitCache() override;

    void ChapterChanged();
    void UpdateNewIcon();
    void OnButtonDown_GameStart();
    void IntoStage(int chapterNum);
    void ButtonUnLock();

    int CurrentPage() const;
    // Whether the chapter of a page may be started: the first always, the others once the chapter
    // before is cleared.
    static bool PageOpen(int page);
    // The battle's deck holds enough tanks; otherwise the warning says so.
    static bool CheckDeck();

protected:
    void Awake() override;
    void Update() override;

private:
    void Turn(bool next);
    engine::Routine CoUnlock();

    bool _isButtonLock = false;
    engine::RoutineId _coUnlock;
};
