#include "online/AdMobController.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "online/RewardedVideoStandIn.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Popup_Warning.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

AdMobController::AdMobController() = default;
AdMobController::~AdMobController() = default;

void AdMobController::Start() {
    // The desktop stand-in needs no service start-up; the first request follows at once.
    if (adsTestButton) adsTestButton->InitButton([] { AdMobController::Instance()->ShowRewardedAd([](ADS_RETURN_TYPE) {}); });
    RequestAd();
}

void AdMobController::RequestAd() {
    adUnitId = engine::Engine::Current().Settings().GetString(kAdUnitIdKey, kDefaultAdUnitId);
    CreateAd(true);
}

void AdMobController::CreateAd(bool logLoad) {
    rewardedAd = std::make_shared<RewardedVideoStandIn>(adUnitId);
    engine::Ref<AdMobController> self(this);
    rewardedAd->OnUserEarnedReward = [self] {
        if (self) self->OnEnvetUserEarnedReward();
    };
    rewardedAd->OnAdClosed = [self] {
        if (self) self->OnEvnetAdClosed();
    };
    if (logLoad) {
        rewardedAd->OnAdLoaded = [] { Utils::Log("[AdMob] rewarded video loaded"); };
        rewardedAd->OnAdFailedToLoad = [](const std::string& error) {
            Utils::LogError("[AdMob] rewarded video failed to load: " + error);
        };
    }
    rewardedAd->LoadAd();
}

void AdMobController::ShowRewardedAd(Callback callback) {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        // Cleared only for a showing that starts: a request refused while a video is on screen
        // must not turn that video's earned reward into a CLOSE.
        bSuc = false;
        _rewardedAdCallback = std::move(callback);
        rewardedAd->Show();
    } else if (callback) {
        callback(ADS_RETURN_TYPE::LOAD_FAIL);
    }
}

void AdMobController::OnEnvetUserEarnedReward() {
    bSuc = true;
    if (_rewardedAdCallback) {
        Callback keep = _rewardedAdCallback;  // the requester may ask for the next video inside it
        keep(ADS_RETURN_TYPE::REWARD_SUC);
    }
}

void AdMobController::OnEvnetAdClosed() {
    CreateAd(false);
    Callback callback = std::move(_rewardedAdCallback);
    _rewardedAdCallback = {};
    if (!bSuc && callback) callback(ADS_RETURN_TYPE::CLOSE);
}

void AdMobController::ShowErrorPopup(std::function<void()> callback) {
    PopupController* popups = PopupController::instance.Get();
    Popup_Warning* warning = popups ? popups->GetPopup<Popup_Warning>(E_POPUP::Warning) : nullptr;
    if (!warning) {
        // Without the message the requester must still hear the end of it.
        if (callback) callback();
        return;
    }
    std::string text;
    if (TableController::instance && TableController::instance->dataTable)
        text = TableController::instance->dataTable->GetText(E_LocalizeKey::AdsReady);
    warning->OpenPopup();
    warning->ShowMsg(std::move(text), std::move(callback), 1.0f);
}
