#pragma once
// One tank of the collection: in the tank list, in the replace view and in the info view. It shows
// the owned or unowned look, the piece bar or "Max", the level, the in-deck and selection marks, and
// in the info view the tank's animated character. Parts a template leaves out are skipped.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}
class Popup_Inven;

class TankSlotBase : public engine::Component {
public:
    engine::Ref<Popup_Inven> inven;
    engine::Ref<CustomUI::CommonButton> slot;      // an owned tank
    engine::Ref<CustomUI::CommonButton> slot_Off;  // an unowned tank
    engine::Ref<engine::SceneObject> goOff;
    engine::Ref<engine::SceneObject> goOn;
    engine::Ref<engine::SceneObject> goNormal;
    engine::Ref<engine::Slider> sliderNormalPiece;
    engine::Ref<engine::SceneObject> goFull;
    engine::Ref<engine::SceneObject> goLevelUp;
    engine::Ref<engine::SceneObject> tsCharRoot;
    std::vector<std::string> goCharList;  // character template path per table index
    std::vector<engine::Ref<engine::Image>> imgTank;
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Text> textPiece;
    engine::Ref<engine::SceneObject> goDeckIn;
    engine::Ref<engine::SceneObject> goSelect;

    // `invenInfo` is true for the slot of the info view.
    void Init(int listIndex, int selectDeck, bool invenInfo);
    void DeckInUpdate(int selectDeck);
    void SelectOnOff(bool isOn);

    int ListIndex() const { return _listindex; }
    engine::SceneObject* CharacterObject() const { return _characterObj.Get(); }

private:
    void ShowImages(bool owned, int tankindex);
    void ReturnCharacter();

    int _listindex = -1;
    bool _invenInfo = false;
    bool _isInit = false;
    engine::Ref<engine::SceneObject> _characterObj;
};
