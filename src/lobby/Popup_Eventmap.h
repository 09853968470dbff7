#pragma once
// The event map: a time-limited extra map with its own start, the leaderboard and the rewards
// description. Its opening period comes from a server notice flag and is looked at again when a
// boundary of the period comes near.
#include <array>

#include "engine/AtlasSprite.h"
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class Popup_Eventmap : public PopupBase {
public:
    // Set by the template: the title pictures (Korean, other languages) and the parts.
    std::array<engine::AtlasSprite, 2> sprite_EventmapText;
    engine::Ref<engine::Image> image_EventmapText;
    engine::Ref<CustomUI::CommonButton> gameStart;
    engine::Ref<engine::SceneObject> disableGameStartButton;
    engine::Ref<CustomUI::CommonButton> button_leaderboard;
    engine::Ref<CustomUI::CommonButton> button_reward;
    engine::Ref<engine::Text> text_EventDuration;
    engine::Ref<engine::Text> text_EventTag;

    void InitUI() override;
    // Looks at the period again once shown: a popup taken from the cache is set up while hidden,
    // and a hidden popup cannot schedule its re-check.
    void OpenPopup() override;
    void UI_TimeCheck();
    void OnButtonDown_GameStart();
    bool IsUIOpen() const { return _isUIOpen; }

protected:
    void OnDisable() override;

private:
    engine::Routine CoReCheck(double seconds);

    bool _isUIOpen = true;
    bool _isInit = false;
    engine::RoutineId _coCheck;
};
