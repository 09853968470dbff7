/*
 * Runs the fuel shop popup: two ways to buy fuel and a video button that follows the saved count
 * and times. UpdateAdsButton is the centre: it reads the record, sets the button and starts at
 * most one countdown routine, whose id is kept in _co. When a countdown ends it calls
 * UpdateAdsButton again, which picks the next state. Opening the popup and earning a video reward
 * lead there too.
 */
#include "lobby/shop/Popup_FuelShop.h"

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "online/AdMobController.h"
#include "player/BaseData.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Popup_Warning.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

namespace {

// Ticks from now until the given time, by the device clock of ServerClock; zero or less means it
// has been reached.
CustomUtils::TimeSpan Left(std::int64_t until) {
    return CustomUtils::TimeSpan{until - ServerClock::Shared().DeviceNow()};
}

}  // namespace

void Popup_FuelShop::InitUI() {
    // Only the button wiring is limited to the first call; the charge texts below are written each
    // time.
    if (!_isInit) {
        _isInit = true;
        engine::Ref<Popup_FuelShop> self(this);
        if (close)
            close->InitButton([self] {
                if (!self) return;
                self->StopCountdown();
                self->ClosePopup(false, {}, true);
            });
        if (buyGem)
            buyGem->InitButton([self] {
                if (self) self->OnClick_BuyGem();
            });
        if (buyAdsOn)
            buyAdsOn->InitButton([self] {
                if (self) self->OnClick_BuyAds();
            });
    }
    if (text_gem_chargeCount) text_gem_chargeCount->SetText(TextFormat::Fill("X{0}", {ConstValue::FUEL_SHOP_GEM_CHARGE}));
    if (text_ads_chargeCount) text_ads_chargeCount->SetText(TextFormat::Fill("X{0}", {ConstValue::FUEL_SHOP_ADS_CHARGE}));
}

void Popup_FuelShop::OpenPopup() {
    // Clears a lock left by a video whose result has not arrived, so that reopening the popup
    // makes the button usable again.
    _adsButtonDelay = false;
    StopCountdown();
    // The daily restore is tried before the button is drawn, so that UpdateAdsButton reads the
    // restored count.
    if (BaseData* base = SaveData::baseData.get()) base->UpdateFuelResetTime();
    UpdateAdsButton();
}

void Popup_FuelShop::ClosePopup(bool, Action callback, bool save) {
    StopCountdown();
    PopupBase::ClosePopup(false, std::move(callback), save);
    LowerBlock();
}

// Also runs when no countdown was started, as on the first opening, so StopRoutine must accept an
// empty id.
void Popup_FuelShop::StopCountdown() {
    StopRoutine(_co);
    _co = {};
}

void Popup_FuelShop::UpdateAdsButton() {
    const BaseData* base = SaveData::baseData.get();
    if (!base) return;
    if (text_remainCount)
        text_remainCount->SetText(TextFormat::Fill("{0} : {1}", {Utils::GetLocalizeValue(E_LocalizeKey::Remainingtoday),
                                                                 std::to_string(base->fuelAdsRemainCount)}));
    // The old countdown is stopped before a new one can start, so two routines never write the
    // same text.
    StopCountdown();
    const bool left = base->fuelAdsRemainCount > 0;
    // With 5 videos left and 90 seconds to wait, the button is off and SetRemainTime runs. With
    // none left, SetResetRemainTime runs whatever the waiting time says.
    const bool ready = left && Left(base->fuelAdsRemainTime).count() <= 0;
    if (buyAdsOn) buyAdsOn->Owner().SetActive(ready);
    Utils::SetShown(buyAdsOff.Get(), !ready);
    if (text_remainTime) text_remainTime->Owner().SetActive(!ready);
    // No countdown is started on an inactive popup; OpenPopup calls this method again.
    if (ready || !Owner().ActiveInHierarchy()) return;
    _co = StartRoutine(left ? SetRemainTime() : SetResetRemainTime());
}

// Rewrites the waiting time once a frame and reads the record anew each time, so a changed
// deadline or a missing record is noticed on the next frame.
engine::Routine Popup_FuelShop::SetRemainTime() {
    for (;;) {
        const BaseData* base = SaveData::baseData.get();
        if (!base) co_return;
        const CustomUtils::TimeSpan r = Left(base->fuelAdsRemainTime);
        if (r.count() <= 0) break;
        if (text_remainTime) text_remainTime->SetText(Utils::GetTimeText(r, 3));
        co_await engine::NextFrame{};
    }
    // The id is cleared first because UpdateAdsButton calls StopCountdown, which would otherwise
    // try to stop the very routine that is running.
    _co = {};
    UpdateAdsButton();
}

engine::Routine Popup_FuelShop::SetResetRemainTime() {
    for (;;) {
        BaseData* base = SaveData::baseData.get();
        if (!base) co_return;
        const CustomUtils::TimeSpan r = Left(base->fuelAdsNextResetTime);
        if (r.count() > 0) {
            if (text_remainTime) text_remainTime->SetText(Utils::GetTimeText(r, 3));
        } else if (base->UpdateFuelResetTime()) {
            break;
        }
        co_await engine::NextFrame{};
    }
    _co = {};
    UpdateAdsButton();
}

void Popup_FuelShop::OnClick_BuyGem() {
    BaseData* base = SaveData::baseData.get();
    if (!base) return;
    std::string message;
    // The price is passed as a negative change. Fuel is added only if SetGem accepts it; a refusal
    // leads to the message about lacking money.
    if (base->SetGem(-ConstValue::FUEL_SHOP_GEM_PRICE)) {
        base->SetFuel(ConstValue::FUEL_SHOP_GEM_CHARGE, false);
        base->SetFuelLastChargeTime(Utils::GetServerTime(), true);
        message = Utils::GetLocalizeValue(E_LocalizeKey::Charge_Fuel);
    } else {
        message = Utils::GetLocalizeValue(E_LocalizeKey::LackOfMoney);
    }
    ShowMessage(message, &Owner());
}

void Popup_FuelShop::OnClick_BuyAds() {
    if (_adsButtonDelay) return;
    const BaseData* base = SaveData::baseData.get();
    // Checks the saved count and time again rather than trusting the button's look, since this
    // method is public and can be called without it.
    if (!base || base->fuelAdsRemainCount <= 0 || Left(base->fuelAdsRemainTime).count() > 0) return;
    // Set only for a video that is really asked for: a refused press must not lock the button.
    _adsButtonDelay = true;
    engine::Ref<Popup_FuelShop> self(this);
    AdMobController::Instance()->ShowRewardedAd([self](ConstValue::ADS_RETURN_TYPE result) {
        if (!self) return;
        // Unlocked before the result is examined, so a closed or failed video can be tried again
        // at once.
        self->_adsButtonDelay = false;
        // A closed video ends quietly without a reward; the other failures show the error popup.
        if (result == ConstValue::ADS_RETURN_TYPE::CLOSE) return;
        if (result != ConstValue::ADS_RETURN_TYPE::REWARD_SUC) {
            AdMobController::Instance()->ShowErrorPopup({});
            return;
        }
        BaseData* record = SaveData::baseData.get();
        if (!record) return;
        record->SetFuel(ConstValue::FUEL_SHOP_ADS_CHARGE, false);
        record->SetFuelLastChargeTime(Utils::GetServerTime(), true);
        record->SetFuelAdsCount(-1);
        // The deadline uses the same clock that Left reads, so the two can be compared. A limit of
        // 10 minutes gives 10 * 60 = 600 seconds, turned into ticks by kPerSecond.
        record->SetFuelAdsTime(ServerClock::Shared().DeviceNow() +
                               ConstValue::FUEL_SHOP_ADS_TIMELIMIT * 60 * TimeTicks::kPerSecond);
        // Runs after the count and the deadline are stored, so the button switches straight to the
        // right countdown.
        self->UpdateAdsButton();
        self->ShowMessage(Utils::GetLocalizeValue(E_LocalizeKey::Charge_Fuel), nullptr);
    });
}

void Popup_FuelShop::ShowMessage(const std::string& text, engine::SceneObject* returnUnder) {
    PopupController* popups = PopupController::instance.Get();
    if (!popups) return;
    popups->ChanageBlockLastSibling(returnUnder);
    auto* warning = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    if (!warning) return;
    warning->OpenPopup();
    // The callback runs later, when the controller may be gone, so it holds a Ref and tests it
    // instead of keeping the raw pointer.
    engine::Ref<PopupController> owner(popups);
    warning->ShowMsg(text, [owner] {
        if (owner) owner->ChangeBlockBeforeSibling();
    }, 1.0f);
}
