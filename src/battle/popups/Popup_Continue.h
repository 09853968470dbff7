#pragma once
// The one offer of a battle's first defeat: pay gems or watch a rewarded video to play on. The offer
// lapses five seconds after it opens unless a payment or a video halts the countdown.
#include <functional>

#include "engine/Ref.h"
#include "core/ConstValue.h"
#include "ui/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class Popup_Continue : public PopupBase {
public:
    static constexpr const char* kGemButtonPath = "Context/BottomButtons/RedGemButton";
    static constexpr const char* kBlockGemButtonPath = "Context/BottomButtons/BlockRedGemButton";
    static constexpr const char* kAdsButtonPath = "Context/BottomButtons/AdvButton";
    static constexpr const char* kCloseButtonPath = "Context/CloseButton";
    static constexpr const char* kCountDownPath = "Context/image/CountDown";

    // Set by the battle before the offer opens: play on, or go on to the result.
    Action Del_Continue;
    Action Del_Reject;
    // The gem button was pressed once.
    bool bConFirm = false;

    void InitUI() override;
    void OpenPopup() override;
    // The back key refuses the offer like the close button: a defeat must reach its result.
    void ClosePopup(bool bEscape, Action callback, bool save) override;

    void OnButtonDown_RedGem();
    void OnButtonDown_Advertisement();

    // A payment or a video is under way; the countdown stands still.
    bool IsWaiting() const { return _bWait; }

private:
    engine::Routine CoCountDown();
    void OnAdsResult(ConstValue::ADS_RETURN_TYPE result);
    void Reject();
    void ShowCount(int seconds);

    engine::Ref<CustomUI::CommonButton> gemButton;
    engine::Ref<engine::SceneObject> blockGemButton;
    engine::Ref<CustomUI::CommonButton> adsButton;
    engine::Ref<CustomUI::CommonButton> closeButton;
    engine::Ref<engine::Text> _countDown;
    engine::RoutineId _coCountDown;
    bool _bWait = false;
    bool _adsButtonDelay = false;
    bool _isInit = false;
};
