/*
 * Looks up the button's child objects once, then shows a stage as open or locked from the player's
 * progress. SetStageData decides _bEnableStage, and clicks are passed on only while it is set.
 */
#include "lobby/WorldMapButton.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/MainController.h"
#include "player/UserInfo.h"

void WorldMapButton::InitCache() {
    if (_bInit) return;
    _bInit = true;
    _buttonImage = GetComponent<engine::Image>();
    _lockImg = Owner().FindChild("LockImg");
    if (engine::SceneObject* num = Owner().FindChild("StageNum")) _stageNumTxt = num->GetComponent<engine::Text>();
    engine::SceneObject* achievement = Owner().FindChild("Achievement");
    // The children are named from Star_1, the arrays count from 0. A missing frame leaves both
    // entries null, which SetStageData skips.
    for (int i = 1; i <= ConstValue::STAGE_STAR_COUNT; ++i) {
        engine::SceneObject* frame = achievement ? achievement->FindChild("Star_" + std::to_string(i)) : nullptr;
        _starBgArray[static_cast<std::size_t>(i - 1)] = frame;
        _starArray[static_cast<std::size_t>(i - 1)] = frame ? frame->FindChild("star") : nullptr;
    }
}

void WorldMapButton::SetStageData(int stageNum) {
    InitCache();
    MainController* main = MainController::instance.Get();
    const UserInfo* info = main ? main->userInfo() : nullptr;
    const int clears = info ? info->GetStageClearCount(stageNum) : -1;
    const int cleared = info ? info->clearedStage() : 0;
    // A clearedStage of 0 can mean that stage 0 is done or that nothing is, so stage 0's own count
    // decides. With 3 cleared, stage 4 is the last open one; with nothing cleared, only stage 0
    // is.
    const int highest = (cleared > 0 || (info && info->GetStageClearCount(0) > 0)) ? cleared + 1 : cleared;
    _bEnableStage = stageNum <= highest;
    if (_buttonImage)
        _buttonImage->SetSprite({"CommonUIAtlas", _bEnableStage ? "common_button_blue_circle2" : "common_button_gray_circle"});
    if (_lockImg) _lockImg->SetActive(!_bEnableStage);
    if (_stageNumTxt) _stageNumTxt->SetText(_bEnableStage ? std::to_string(stageNum + 1) : "");
    for (std::size_t i = 0; i < _starBgArray.size(); ++i) {
        if (_starBgArray[i]) _starBgArray[i]->SetActive(clears != -1);
        // A star lights when its number is below the count: a count of 1 shows frames alone, 3
        // lights the first two.
        if (_starArray[i]) _starArray[i]->SetActive(clears != -1 && static_cast<int>(i) + 1 < clears);
    }
}

void WorldMapButton::OnPointerClick(const engine::PointerEvent&) {
    // Calling an empty std::function would throw, so the handler is tested as well.
    if (_bEnableStage && Del_OnEventStagebutton) Del_OnEventStagebutton(btnIndex);
}
