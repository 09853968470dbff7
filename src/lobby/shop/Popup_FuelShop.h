#pragma once
// The fuel shop: 30 fuel for 300 gems (beyond the usual maximum), or 5 fuel per rewarded video,
// 20 videos a day at least 10 minutes apart. The video button is ready, waiting (the time to the
// next video) or used up (the time to the daily restore, which happens while the popup stays open).
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class Popup_FuelShop : public PopupBase {
public:
    // Set by the template.
    engine::Ref<CustomUI::CommonButton> close;
    engine::Ref<CustomUI::CommonButton> buyGem;
    engine::Ref<CustomUI::CommonButton> buyAdsOn;
    engine::Ref<engine::SceneObject> buyAdsOff;
    engine::Ref<engine::Text> text_remainCount;
    engine::Ref<engine::Text> text_remainTime;
    engine::Ref<engine::Text> text_gem_chargeCount;
    engine::Ref<engine::Text> text_ads_chargeCount;

    void InitUI() override;
    void OpenPopup() override;
    void ClosePopup(bool bEscape, Action callback, bool save) override;
    void UpdateAdsButton();

    // The gem purchase and the video, as their buttons run them.
    void OnClick_BuyGem();
    void OnClick_BuyAds();

private:
    engine::Routine SetRemainTime();
    engine::Routine SetResetRemainTime();
    void StopCountdown();
    void ShowMessage(const std::string& text, engine::SceneObject* returnUnder);

    bool _isInit = false;
    bool _adsButtonDelay = false;
    engine::RoutineId _co;
};
