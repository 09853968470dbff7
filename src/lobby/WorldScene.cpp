/*
 * Runs the lobby's entry as one coroutine: the loading tips first, then the popups that greet the
 * player. The intro and the guide are each awaited until closed, and the daily gift check comes
 * last, either directly or through the notice popup's callback. The frame lives on another canvas,
 * so this object has to hide and destroy it explicitly.
 */
#include "lobby/WorldScene.h"

#include "engine/SceneObject.h"
#include "lobby/Popup_NoticeReward.h"
#include "lobby/WorldUIController.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "shell/SceneController.h"
#include "ui/PopupController.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

void WorldScene::Awake() { StartRoutine(Loading()); }

void WorldScene::OnDisable() {
    if (worldUI) worldUI->Owner().SetActive(false);
}

void WorldScene::OnDestroy() {
    // The frame was moved onto the popup canvas, which outlives this scene.
    if (worldUI) worldUI->Owner().Destroy();
}

engine::Routine WorldScene::Loading() {
    SceneController* scenes = SceneController::Instance();
    scenes->Loading(true, 1.2f);
    // Three tips of half a second each hold the loading screen for 1.5 seconds.
    for (const char* tip : {"Loading.", "Loading..", "Loading..."}) {
        scenes->LoadingTip(tip);
        co_await engine::Seconds{0.5f};
    }
    scenes->Loading(false, 1.0f);
    if (worldUI) worldUI->Owner().SetActive(true);

    if (PlayerPrefsData::GetIntData(ePlayerPrefsData::Intro_Cartoon, 0) == 0) {
        // The flag is stored before the popup opens, so an intro that is cut short does not come
        // back on the next visit.
        PlayerPrefsData::SetIntData(ePlayerPrefsData::Intro_Cartoon, 1);
        co_await OpenAndWait(static_cast<int>(E_POPUP::Intro), false);
    }
    if (PlayerPrefsData::GetIntData(ePlayerPrefsData::Tutorial, 0) == 0) {
        PlayerPrefsData::SetIntData(ePlayerPrefsData::Tutorial, 1);
        co_await OpenAndWait(static_cast<int>(E_POPUP::Tutorial), true);
    }

    if (Popup_NoticeReward::Pending()) {
        if (PopupController* popups = PopupController::instance.Get()) {
            popups->ChanageBlockLastSibling(nullptr);
            engine::Ref<WorldScene> self(this);
            if (auto* notice = popups->GetPopup<Popup_NoticeReward>(E_POPUP::NoticeReward)) {
                notice->OpenPopup();
                notice->InitNotice([self] {
                    if (self) self->DailyGiftCheck();
                });
                // The notice's callback now runs the gift check, so falling through would run it
                // twice. Without a controller or a notice popup the call below does it.
                co_return;
            }
        }
    }
    DailyGiftCheck();
}

engine::Routine WorldScene::OpenAndWait(int popupType, bool raiseBlock) {
    PopupController* popups = PopupController::instance.Get();
    if (!popups) co_return;
    if (raiseBlock) popups->ChanageBlockLastSibling(nullptr);
    // The flag is shared because the close callback can outlive this coroutine's frame.
    auto closed = std::make_shared<bool>(false);
    PopupBase* popup = popups->GetPopupBase(static_cast<E_POPUP>(popupType), {}, [closed] { *closed = true; });
    if (!popup) co_return;
    popup->OpenPopup();
    while (!*closed) co_await engine::NextFrame{};
}

void WorldScene::DailyGiftCheck() {
    SceneController* scenes = SceneController::Instance();
    if (!scenes->isStartGameToWorld) return;
    // Cleared before the due time is read, so a gift that is not yet due is not offered on a later
    // return to the lobby either.
    scenes->isStartGameToWorld = false;
    const BaseData* base = SaveData::baseData.get();
    if (base && base->dailyGiftNextTime < Utils::GetServerTime())
        if (WorldUIController* ui = worldUI.Get()) ui->OnButtonDown_DailyGift();
}
