#pragma once
// The intro cartoon: its pictures one after another, each press of next the following one; past
// the last picture the popup closes.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class Popup_Intro : public PopupBase {
public:
    // Set by the template: the next button, the picture frame and the pictures in order.
    engine::Ref<CustomUI::CommonButton> next;
    engine::Ref<engine::SceneObject> imgCartoon;
    std::vector<engine::Ref<engine::SceneObject>> page;
    // The caption under the picture, by text key per picture.
    engine::Ref<engine::Text> text_caption;
    std::vector<std::string> captionKeys;

    void InitUI() override;
    void OpenPopup() override;
    void UpdatePage();
    int CurPage() const { return _curPage; }

private:
    void Next();

    bool _isInit = false;
    int _curPage = 0;
};
