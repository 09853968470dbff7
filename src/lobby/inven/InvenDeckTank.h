#pragma once
// One position of the deck shown: its tank's picture and level, or only the background when the
// position is empty. A touch selects that tank (or, in the replace view, puts the new tank there).
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}
class Popup_Inven;

class InvenDeckTank : public engine::Component {
public:
    engine::Ref<Popup_Inven> inven;
    engine::Ref<CustomUI::CommonButton> slot;
    engine::Ref<engine::Image> tankBG;
    engine::Ref<engine::Image> tankImg;
    engine::Ref<engine::SceneObject> goLevel;
    engine::Ref<engine::Text> textLevel;

    void Init(int selectDeck, int listIndex);

    int ListIndex() const { return _listindex; }
    // The table index of the tank at this position, -1 when it is empty.
    int TankIndex() const { return _tableIndex; }

private:
    int _selectDeck = 0;
    int _listindex = 0;
    int _tableIndex = -1;
    bool _isInit = false;
};
