#pragma once
// The battle's outcome: the title, chapter and wave reached, the rewards (granted and saved as the
// popup opens), the experience bar with its level-ups, the double reward by rewarded video, the
// claim back to the lobby and the retry in place.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "core/ConstValue.h"
#include "ui/PopupBase.h"
#include "ui/RewardItem.h"

namespace engine {
class SceneObject;
class Slider;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}
class StageRewardItem;

class Popup_Result : public PopupBase {
public:
    static constexpr int REWARD_ITEM_MAX = 5;

    static constexpr const char* kSuccessPath = "Context/TitleBG/Success";
    static constexpr const char* kFailPath = "Context/TitleBG/Fail";
    static constexpr const char* kChapterPath = "Context/ChapterText";
    static constexpr const char* kWavePath = "Context/WaveText";
    static constexpr const char* kClaimPath = "Context/BottomButtons/claim";
    static constexpr const char* kClaimTwicePath = "Context/BottomButtons/claim_twice";
    // Bound by the template to OnButtonDown_Again.
    static constexpr const char* kRetryPath = "Context/BottomButtons/retry";
    static constexpr const char* kClosePath = "Context/CloseButton";
    static constexpr const char* kExpSliderPath = "Context/Level_Info/expSlider";
    static constexpr const char* kLevelPath = "Context/Level_Info/levelbg/level";
    static constexpr const char* kExpValuePath = "Context/Level_Info/expValue";
    static constexpr const char* kUserIndatePath = "Context/UserIndate";
    // With {0} = 1 to REWARD_ITEM_MAX.
    static constexpr const char* kRewardSlotPath = "Context/Reward/grid/rewarditem_{0}";

    // The result is being saved; the double reward waits for it.
    bool isNetworking = false;

    void InitUI() override;
    void OpenPopup() override;
    // The back key leaves for the lobby like the close button: the battle behind is over.
    void ClosePopup(bool bEscape, Action callback, bool save) override;

    // Rolls the rewards, grants and saves them, then shows the outcome and fills the bar.
    void ShowResult(int beforeLevel, int beforeExp, int getExp, int wave, int maxWave, int totalGainGold,
                    bool isSuccess);
    // Grants every listed reward once.
    void RewardClaim();
    void OnButtonDown_Claim();
    void OnButtonDown_Claim_Twice();
    // The retry: pays a battle's fuel, then restarts the battle in place.
    void OnButtonDown_Again();
    void ClaimResult();

    const std::vector<RewardItem>& rewardList() const { return _rewardList; }
    // A level-up popup is open and the bar waits for it.
    bool IsLevelupPopupOpen() const { return _bLevelupPopup; }
    bool IsGainingExp() const { return IsRoutineRunning(_coGainExp); }

private:
    engine::Routine GainExp();
    engine::Routine CoWaitAds();
    engine::Routine CoSaveResult();
    void OnResultSaved();
    void RollRewards(int wave, std::int64_t totalGainGold);
    void ShowRewards();
    void LeaveForLobby(bool save);
    void ShowExp(std::int64_t exp, std::int64_t need);
    void OpenLevelup();
    // After the fuel warning of a refused retry: the block goes back beneath this popup.
    void LowerBlockAfterWarning();
    void ShowAdsError();
    static std::int64_t NeedOf(int level);
    static int MaxLevel();

    engine::Ref<engine::SceneObject> _Success;
    engine::Ref<engine::SceneObject> _Fail;
    engine::Ref<engine::Text> text_chapter;
    engine::Ref<engine::Text> text_wave;
    engine::Ref<CustomUI::CommonButton> _claim;
    engine::Ref<CustomUI::CommonButton> _claim_twice;
    engine::Ref<CustomUI::CommonButton> _close;
    engine::Ref<engine::Slider> _expSlider;
    engine::Ref<engine::Text> _userLevel;
    engine::Ref<engine::Text> _userExp;
    engine::Ref<engine::Text> _userIndate;
    std::vector<engine::Ref<StageRewardItem>> _rewardItem;
    std::vector<RewardItem> _rewardList;

    bool _bLevelupPopup = false;
    int _beforeLv = 0;
    double _beforeExp = 0;
    int _getExp = 0;
    int _startExp = 0;
    int _wave = 0;
    int _maxWave = 0;
    bool _isSuccess = false;
    bool _adsButtonDelay = false;
    bool _retrying = false;
    bool _leaving = false;
    engine::RoutineId _coGainExp;
    engine::RoutineId _coWaitAds;
    engine::RoutineId _coSave;
    bool _isInit = false;
};
