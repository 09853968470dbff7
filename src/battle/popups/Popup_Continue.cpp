/*
 * Runs the continue offer from opening to a single answer. Opening resets the flags and starts a
 * countdown coroutine, which then races the gem button, the video and the close button. Whichever
 * ends the offer stops or finishes the countdown and closes through the base class, with the
 * continue or reject callback handed over or called. The wait flag links them: while it is set,
 * the countdown gains no time.
 */
#include "battle/popups/Popup_Continue.h"

#include <sstream>
#include <string>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "online/AdMobController.h"
#include "player/SaveData.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

namespace {

// Gives an empty Ref when the path or the component is missing, so users of the result test it
// first.
template <typename T>
engine::Ref<T> Find(engine::SceneObject& root, const char* path) {
    engine::SceneObject* o = root.FindPath(path);
    return engine::Ref<T>(o ? o->GetComponent<T>() : nullptr);
}

// Having exactly the price is enough. Without loaded save data the answer is false, which is what
// lets OnButtonDown_RedGem use baseData unchecked after this test.
bool EnoughGems() { return SaveData::baseData && SaveData::baseData->curGem >= ConstValue::CONTINUE_REDGEM; }

}  // namespace

void Popup_Continue::InitUI() {
    if (_isInit) return;
    _isInit = true;
    gemButton = Find<CustomUI::CommonButton>(Owner(), kGemButtonPath);
    blockGemButton = Owner().FindPath(kBlockGemButtonPath);
    adsButton = Find<CustomUI::CommonButton>(Owner(), kAdsButtonPath);
    closeButton = Find<CustomUI::CommonButton>(Owner(), kCloseButtonPath);
    _countDown = Find<engine::Text>(Owner(), kCountDownPath);

    if (gemButton) gemButton->InitButton([this] {
        if (bConFirm) return;
        bConFirm = true;
        OnButtonDown_RedGem();
    });
    if (adsButton) adsButton->InitButton([this] { OnButtonDown_Advertisement(); });
    if (closeButton) closeButton->InitButton([this] { Reject(); });
}

void Popup_Continue::OpenPopup() {
    PopupBase::OpenPopup();
    _adsButtonDelay = false;
    _bWait = false;
    bConFirm = false;
    // Exactly one of the two gem buttons is shown, chosen by the balance at opening.
    const bool enough = EnoughGems();
    if (gemButton) gemButton->Owner().SetActive(enough);
    if (blockGemButton) blockGemButton->SetActive(!enough);
    // A countdown left from an earlier opening would run beside the new one and could close this
    // offer early.
    StopRoutine(_coCountDown);
    _coCountDown = StartRoutine(CoCountDown());
}

// On escape the given callback and save flag are dropped in favour of Reject. Reject calls the
// base version directly, so it does not come back here.
void Popup_Continue::ClosePopup(bool bEscape, Action callback, bool save) {
    if (bEscape) {
        Reject();
        return;
    }
    PopupBase::ClosePopup(bEscape, std::move(callback), save);
}

void Popup_Continue::ShowCount(int seconds) {
    if (_countDown) _countDown->SetText(std::to_string(seconds < 0 ? 0 : seconds));
}

engine::Routine Popup_Continue::CoCountDown() {
    ShowCount(ConstValue::WAITCOUNTDOWN);
    co_await engine::Seconds{1};
    // The clock starts at 1 for the second just waited. With a count of 5, the text shows 5, then
    // 4 once the clock is read as 1, and the offer lapses when the clock reaches 5.
    float clock = 1;
    int shown = 0;
    for (;;) {
        // Only OpenPopup clears the flag, so a halted countdown does not resume within the same
        // opening.
        if (!_bWait) {
            clock += engine::Time::DeltaTime();
            const int s = static_cast<int>(clock);
            if (s != shown) {
                shown = s;
                // One long frame can overshoot: a clock going from 4.9 to 6.4 gives 5 - 6 = -1,
                // which ShowCount raises to 0.
                ShowCount(ConstValue::WAITCOUNTDOWN - s);
            }
            if (clock >= static_cast<float>(ConstValue::WAITCOUNTDOWN)) {
                std::ostringstream log;
                log << "CountDown Finish : " << clock;
                Utils::Log(log.str());
                // The routine is ending by itself, so its id is cleared and no later StopRoutine
                // is given a stale one.
                _coCountDown = {};
                Del_Close.push_back(Del_Reject);
                PopupBase::ClosePopup(false, {}, false);
                co_return;
            }
        }
        co_await engine::NextFrame{};
    }
}

void Popup_Continue::Reject() {
    StopRoutine(_coCountDown);
    PopupBase::ClosePopup(false, Del_Reject, false);
}

void Popup_Continue::OnButtonDown_RedGem() {
    if (!EnoughGems()) return;
    Utils::Log("OnButtonDown_RedGem");
    _bWait = true;
    SaveData::baseData->SetGem(-ConstValue::CONTINUE_REDGEM);
    StopRoutine(_coCountDown);
    Del_Close.push_back(Del_Continue);
    PopupBase::ClosePopup(false, {}, true);
}

void Popup_Continue::OnButtonDown_Advertisement() {
    if (_adsButtonDelay) return;
    _adsButtonDelay = true;
    Utils::Log("[[[   Ads Start   ]]]");
    _bWait = true;
    // The result arrives later through a callback, so it holds a Ref to test instead of a bare
    // this.
    engine::Ref<Popup_Continue> self(this);
    AdMobController::Instance()->ShowRewardedAd([self](ConstValue::ADS_RETURN_TYPE result) {
        if (self) self->OnAdsResult(result);
    });
}

// The button is freed before anything else, so a failed load leaves the video open to another try.
// A reward continues the battle, a failed load keeps the offer open, and any other result counts
// as a refusal.
void Popup_Continue::OnAdsResult(ConstValue::ADS_RETURN_TYPE result) {
    _adsButtonDelay = false;
    // The offer may have been answered meanwhile (the back key during the video).
    if (!Owner().ActiveSelf()) return;
    if (result == ConstValue::ADS_RETURN_TYPE::REWARD_SUC) {
        Utils::Log("Ads Suc");
        StopRoutine(_coCountDown);
        Del_Close.push_back(Del_Continue);
        PopupBase::ClosePopup(false, {}, false);
        return;
    }
    Utils::Log("Ads Fail");
    if (result == ConstValue::ADS_RETURN_TYPE::LOAD_FAIL) {
        // The offer stays open with its countdown halted: the player pays or closes. The message
        // stands above it, and the block returns beneath this popup when the message ends.
        if (PopupController* popups = PopupController::instance.Get()) popups->ChanageBlockLastSibling(&Owner());
        AdMobController::Instance()->ShowErrorPopup({});
        return;
    }
    PopupBase::ClosePopup(false, {}, false);
    StopRoutine(_coCountDown);
    // Works on a local copy, so a handler that replaces Del_Reject does not destroy the function
    // being run; an empty one is skipped.
    if (Action reject = Del_Reject) reject();
}
