#pragma once
// The operators' one-time notice: its title and text in the player's language and the rewards it
// lists, granted as they show. Each notice number is granted once: the number is kept in the base
// record, which the close saves.
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "online/NoticeAndReward.h"
#include "ui/PopupBase.h"

namespace engine {
class ScrollView;
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class Popup_NoticeReward : public PopupBase {
public:
    // Set by the template; goBaseSlot is the template path of one reward slot.
    engine::Ref<CustomUI::CommonButton> close;
    engine::Ref<CustomUI::CommonButton> confirm;
    engine::Ref<engine::Text> text_title;
    engine::Ref<engine::Text> text_notice;
    engine::Ref<engine::SceneObject> goReward;
    engine::Ref<engine::ScrollView> sr;
    std::string goBaseSlot;
    engine::Ref<engine::SceneObject> tsRoot;
    engine::Ref<engine::SceneObject> rt;  // the frame of the reward list

    // The server's notice when this player has not been granted it yet: absent, malformed, already
    // granted, or naming a tank the tank table lacks (refused whole, logged) give none.
    static std::optional<NoticeAndReward> Pending();

    void InitUI() override;
    void ClosePopup(bool bEscape, Action callback, bool save) override;
    // Shows the pending notice and grants its rewards; `callback` runs once the popup has closed.
    // Without a pending notice the popup closes at once.
    void InitNotice(Action callback);
    void SetReward(const std::vector<RewardItem>& rewardItem);
    std::size_t SlotCount() const { return _goRewardSlot.size(); }

private:
    engine::Routine CoEnableScroll();

    bool _isInit = false;
    std::vector<engine::Ref<engine::SceneObject>> _goRewardSlot;
    Action _callback;
    engine::RoutineId _coScroll;
};
