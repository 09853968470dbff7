#include "ui/PopupBase.h"

#include <memory>

#include "core/RequestHost.h"
#include "engine/SceneObject.h"
#include "player/SaveData.h"
#include "ui/PopupController.h"

void PopupBase::SetPopup(E_POPUP popupType) {
    _popupType = popupType;
    InitUI();
}

void PopupBase::RunActions(std::vector<Action>& actions) {
    // Taken out first: an action may add actions for the next open or close, or close this popup.
    std::vector<Action> run;
    run.swap(actions);
    for (Action& a : run)
        if (a) a();
}

void PopupBase::OpenPopup() { RunActions(Del_Open); }

void PopupBase::CloseCallback() { RunActions(Del_Close); }

bool PopupBase::HasUnsavedChanges() {
    return (SaveData::baseData && SaveData::baseData->bBasedataChanged) ||
           (SaveData::invenData && SaveData::invenData->bInvendataChanged) ||
           (SaveData::shopData && SaveData::shopData->bShopdataChanged);
}

void PopupBase::ClosePopup(bool /*bEscape*/, Action callback, bool save) {
    // A second close while the records are being saved would run the caller's callback twice.
    if (_saving) return;
    if (save && HasUnsavedChanges()) {
        StartRoutine(SaveAllData(std::move(callback)));
        return;
    }
    CloseCallback();
    if (callback) callback();
}

void PopupBase::CloseThenRun(bool bEscape, Action callback, Action stored, bool save) {
    Del_Close.push_back([stored = std::move(stored), callback = std::move(callback)] {
        if (callback) callback();
        if (stored) stored();
    });
    PopupBase::ClosePopup(bEscape, {}, save);
    LowerBlock();
}

void PopupBase::LowerBlock() {
    if (PopupController* popups = PopupController::instance.Get())
        if (engine::SceneObject* block = popups->Block()) block->SetAsFirstSibling();
}

engine::Routine PopupBase::SaveAllData(Action callback) {
    _saving = true;
    auto done = std::make_shared<bool>(false);
    engine::Ref<PopupBase> self(this);
    auto endCallback = [self, done, callback = std::move(callback)] {
        *done = true;
        if (!self) return;
        self->_saving = false;
        self->CloseCallback();
        if (callback) callback();
    };
    // The save runs on a long-lived controller, the way every server request does; this popup only
    // waits for it. Only an active component can run a routine.
    engine::Component* runners[] = {RequestHost::Active(), PopupController::instance.Get(), this};
    for (engine::Component* runner : runners) {
        if (!runner || !runner->Owner().ActiveInHierarchy()) continue;
        runner->StartRoutine(SaveData::Save_AllData(endCallback));
        break;
    }
    // A plain frame loop: GCC 12 destroys a capturing lambda written inside a co_await twice.
    while (!*done) co_await engine::NextFrame{};
}
