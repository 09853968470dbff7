#pragma once
// The list of rewards a purchase, a gift or a stage hands out: one slot per entry, and, unless the
// list is a battle result granted already, each entry added to the player's records as it shows.
// The callback runs once the popup has closed.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "ui/PopupBase.h"
#include "ui/RewardItem.h"

namespace engine {
class ScrollView;
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class Popup_CommonReward : public PopupBase {
public:
    // More entries than this and the list scrolls.
    static constexpr std::size_t kShownWithoutScroll = 4;

    // Set by the template; goBaseSlot is the template path of one slot (children "icon", "text_count").
    engine::Ref<CustomUI::CommonButton> close;
    engine::Ref<CustomUI::CommonButton> confirm;
    engine::Ref<engine::Text> text_title;
    engine::Ref<engine::Text> text_desc;
    engine::Ref<engine::ScrollView> sr;
    std::string goBaseSlot;
    engine::Ref<engine::SceneObject> tsRoot;

    void InitUI() override;
    // Plays the reward sound.
    void OpenPopup() override;
    void ClosePopup(bool bEscape, Action callback, bool save) override;
    void Init(const std::string& title, const std::string& desc, const std::vector<RewardItem>& rewardItem,
              bool isResult, Action callback);

    // Opens the popup in front of everything with the upper-cased title, granting the list; where
    // no popup can be made the list is granted all the same. `callback` runs once it has closed.
    static void ShowGranting(const std::string& title, const std::string& desc, const std::vector<RewardItem>& list,
                             Action callback = {});
    // Adds one entry to the records; false for an entry that grants nothing (random pieces).
    static bool Grant(const RewardItem& item);
    // Shows one entry in a slot (children "icon" and "text_count"); other reward lists share it.
    static void FillSlot(engine::SceneObject& slot, const RewardItem& item);
    // Lines the slots up side by side, centred under `root`, which grows to hold them.
    static void LayoutSlots(engine::SceneObject* root, const std::vector<engine::Ref<engine::SceneObject>>& slots);
    std::size_t SlotCount() const { return _goRewardSlot.size(); }

private:
    engine::Routine CoEnableScroll();

    bool _isInit = false;
    std::vector<engine::Ref<engine::SceneObject>> _goRewardSlot;
    Action _callback;
    engine::RoutineId _coScroll;
};
