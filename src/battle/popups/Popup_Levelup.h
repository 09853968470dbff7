#pragma once
// A level the player has just reached and what it brought (gold and gems). It only shows them: the
// battle's end has already granted them.
#include <vector>

#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}
class RewardItem_Horizontal;

class Popup_Levelup : public PopupBase {
public:
    static constexpr const char* kClosePath = "Context/CloseButton";
    static constexpr const char* kLevelPath = "Context/levelBG/level";
    static constexpr const char* kGridPath = "Context/RewardItemGrid";

    void InitUI() override;
    void SetLevelData(int newlevel);
    void OpenPopup() override;

private:
    engine::Ref<CustomUI::CommonButton> _closeButton;
    engine::Ref<engine::Text> _newLevelText;
    std::vector<engine::Ref<RewardItem_Horizontal>> _rewardItemArray;
    int _newLevel = 0;
    bool _isInit = false;
};
