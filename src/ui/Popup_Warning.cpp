#include "ui/Popup_Warning.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "ui/PopupController.h"

void Popup_Warning::InitUI() {
    if (_isInit) return;
    _isInit = true;
}

void Popup_Warning::ClosePopup(bool bEscape, Action callback, bool save) {
    if (bEscape && IsPlaying()) return;
    PopupBase::ClosePopup(bEscape, std::move(callback), save);
}

engine::Transform& Popup_Warning::Panel() { return _ts ? _ts->GetTransform() : GetTransform(); }

bool Popup_Warning::IsPlaying() const { return _co && IsRoutineRunning(_co); }

void Popup_Warning::ShowMsg(std::string text, Action callback, float time) {
    if (msg) msg->SetText(std::move(text));
    Action previous;
    if (IsPlaying()) {
        StopRoutine(_co);
        previous = std::move(_callback);
    }
    _callback = std::move(callback);
    _playTime = time;
    _co = StartRoutine(PlayMsg());
    // The replaced message's callback runs after the new message is set up, so a callback that
    // shows yet another message replaces this one cleanly instead of racing it.
    if (previous) previous();
}

engine::Routine Popup_Warning::PlayMsg() {
    engine::Transform& panel = Panel();
    const engine::Vec3 full = panel.LocalScale();
    panel.SetLocalScale({full.x, 1.0f, full.z});
    co_await engine::Seconds(_playTime);

    // Fold the panel's height away over a quarter of a second.
    float t = 0.0f;
    while (t < 1.0f) {
        t += 4.0f * engine::Time::DeltaTime();
        const float y = 1.0f - std::clamp(t, 0.0f, 1.0f);
        const engine::Vec3 s = panel.LocalScale();
        panel.SetLocalScale({s.x, y, s.z});
        co_await engine::NextFrame{};
    }
    co_await engine::Seconds(0.5);

    ClosePopup(false, {}, false);
    if (PopupController::instance) PopupController::instance->ChangeBlockBeforeSibling();
    // Cleared before the callback so that a callback showing a new message starts it afresh.
    Action done = std::move(_callback);
    _callback = {};
    _co = {};
    if (done) done();
}
