#pragma once
// The game guide: fifteen pages in three categories (world map, battle, inventory), each with a
// title and a text of its own, paged one at a time.
#include <array>

#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class Popup_Tutorial : public PopupBase {
public:
    static constexpr int WorldPage_MAX = 4;
    static constexpr int IngamePage_MAX = 11;
    static constexpr int Page_MAX = 15;

    // Set by the template.
    engine::Ref<CustomUI::CommonButton> close;
    std::array<engine::Ref<engine::SceneObject>, Page_MAX> goPage;
    engine::Ref<engine::Text> text_subTitle;
    engine::Ref<engine::Text> text_desc;
    engine::Ref<CustomUI::CommonButton> pageL;
    engine::Ref<CustomUI::CommonButton> pageR;
    engine::Ref<engine::Text> text_Page;
    engine::Ref<CustomUI::CommonButton> WorldPage;
    engine::Ref<CustomUI::CommonButton> IngamePage;
    engine::Ref<CustomUI::CommonButton> InvenPage;

    void InitUI() override;
    void OpenPopup() override;
    void ClosePopup(bool bEscape, Action callback, bool save) override;
    // Pages outside 0 to Page_MAX - 1 are ignored.
    void SetPage(int page);
    int CurPage() const { return _Page; }

private:
    bool _isInit = false;
    int _Page = 0;
};
