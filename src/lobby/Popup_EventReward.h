#pragma once
// The event's rewards by rank, a description and a link to the event page, all from the server's
// reward flag in the player's language.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class Text;
}
namespace CustomUI {
class CommonButton;
}

class Popup_EventReward : public PopupBase {
public:
    engine::Ref<CustomUI::CommonButton> close;
    engine::Ref<CustomUI::CommonButton> link;
    std::vector<engine::Ref<engine::Text>> text_rank;
    std::vector<engine::Ref<engine::Text>> text_reward;
    engine::Ref<engine::Text> text_desc;
    engine::Ref<engine::Text> text_link;

    void InitUI() override;
    void ClosePopup(bool bEscape, Action callback, bool save) override;
    // Fills the lines from a flag: rank, reward, rank, reward, ..., description, address. Lines the
    // flag has no pair for are left empty.
    void Fill(const std::string& flag);

private:
    bool _isInit = false;
};
