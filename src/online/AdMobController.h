#pragma once
// Rewarded advertisements: keeps one video loaded, shows it on request and tells the requester how
// it ended (REWARD_SUC once when earned, CLOSE when closed early, LOAD_FAIL when none is ready).
// The requester grants the reward. Survives scene changes.
//
// Setting (settings store): "AdMob_UnitId", the advertisement unit id; absent, the desktop
// stand-in's unit "desktop-rewarded-video" is used.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "core/ConstValue.h"
#include "core/Singleton.h"

class RewardedVideoStandIn;
namespace CustomUI {
class CommonButton;
}

class AdMobController : public Singleton<AdMobController> {
public:
    using ADS_RETURN_TYPE = ConstValue::ADS_RETURN_TYPE;
    using Callback = std::function<void(ADS_RETURN_TYPE)>;

    static constexpr std::string_view kAdUnitIdKey = "AdMob_UnitId";
    static constexpr std::string_view kDefaultAdUnitId = "desktop-rewarded-video";

    std::shared_ptr<RewardedVideoStandIn> rewardedAd;
    std::string adUnitId;
    bool bSuc = false;
    // A button of the scene that shows a video and ignores the outcome (for checking the service).
    engine::Ref<CustomUI::CommonButton> adsTestButton;

    AdMobController();
    ~AdMobController() override;

    // Shows the loaded video, or answers LOAD_FAIL at once when none is ready.
    void ShowRewardedAd(Callback callback);
    // The "no video is ready" message for a second, then `callback` (may be empty).
    void ShowErrorPopup(std::function<void()> callback);

protected:
    void Start() override;

private:
    void RequestAd();
    // Creates and loads the next advertisement for `adUnitId`; the first one also logs its load.
    void CreateAd(bool logLoad);
    void OnEnvetUserEarnedReward();
    void OnEvnetAdClosed();

    Callback _rewardedAdCallback;
};
