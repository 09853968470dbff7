#pragma once
// The chapter-wave rewards as a carousel of five cards, centred on the first reward not yet taken:
// the centre card's rewards, and a claim button once its wave has been reached. A claim is recorded
// on the server before the rewards are handed out, so that each is taken once.
#include <optional>
#include <string>
#include <vector>

#include "data/ChapterRewardData.h"
#include "engine/AtlasSprite.h"
#include "engine/Ref.h"
#include "ui/PopupBase.h"
#include "ui/RewardItem.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}
class ChapterRewardItem;
class RewardScroll;
class StageRewardItem;

class Popup_StageReward : public PopupBase {
public:
    // Set by the template.
    engine::Ref<CustomUI::CommonButton> Button_Back;
    engine::Ref<CustomUI::CommonButton> Button_Claim;
    engine::Ref<CustomUI::CommonButton> Button_Prev;
    engine::Ref<CustomUI::CommonButton> Button_Next;
    engine::Ref<engine::Text> text_Complete;
    engine::Ref<RewardScroll> rewardScroll;
    // The five cards, left to right; kept in the carousel's order as it turns.
    std::vector<engine::Ref<ChapterRewardItem>> _chapterline;
    // One picture per chapter index.
    std::vector<engine::AtlasSprite> worldSprite;
    engine::Ref<engine::SceneObject> goReward;
    std::string goRewardSlotBase;  // template path of one StageRewardItem
    engine::Ref<engine::SceneObject> tsRewardSlotRoot;

    void InitUI() override;
    void OpenPopup() override;
    void ClosePopup(bool bEscape, Action callback, bool save) override;
    void UpdateChapter();
    // Shows the claim button or the state text of one reward; true when it was taken.
    bool UpdateRewardState(int chapter, int wave);
    // The first row whose reward is not taken; 0 when all are.
    static int GetInitPage();
    void HideReward();
    void ButtonUnLock();

    // The rewards of a row as the centre card lists them (random pieces as one entry).
    static std::vector<RewardItem> ShownList(const ChapterRewardData& row);
    // The state text of a reward not reached yet, in the order the language writes it.
    static std::string PendingText(int chapter, int wave);
    const std::optional<ChapterRewardData>& centredRow() const { return _chapterData; }
    std::size_t RewardSlotCount() const { return _rewardItemList.size(); }

protected:
    void Update() override;

private:
    void Turn(bool next);
    void OnClaim();
    void Claimed(bool success, ChapterRewardData row);
    // Hands out a row's rewards through the common reward popup.
    static void GrantRow(const ChapterRewardData& row, Action closed);
    engine::Routine CoUnlock();

    bool _isInit = false;
    bool _isButtonLock = false;
    bool _claiming = false;
    std::vector<engine::Ref<StageRewardItem>> _rewardItemList;
    std::optional<ChapterRewardData> _chapterData;
    engine::RoutineId _coUnlock;
};
