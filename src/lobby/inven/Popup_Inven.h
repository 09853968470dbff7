/*
 * Declares the page object that tank slots report to and that remembers what is selected. The
 * public Ref fields are the scene parts it works on, while the selected deck, the selected tank
 * and a table row are private state shared by its methods. A press on a TankSlotBase enters
 * through OnClick_Tank_TankList, and other code reads the selection and the lines through the
 * const getters.
 */
#pragma once
// The inventory page: the player's decks and whole tank collection. Three exclusive views share
// the area below the deck (the tank list, the replace view for a full deck, a tank's info) and the
// level-up view lies over them. Changes are saved when the page closes.
#include <optional>
#include <string>
#include <vector>

#include "data/TankBaseData.h"
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
// Forward declarations are enough here because these types appear only inside Ref, in pointers and
// in references. A member held by value would need the full header, as TankBaseData does.
class Image;
class ParticleSystem;
class SceneObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}
class InvenDeckTankLine;
class InvenTankLine;
class TankSlotBase;
struct InvenTankData;

class Popup_Inven : public PopupBase {
public:
    static constexpr int LineDeckMax = 3;
    static constexpr int LineTankMax = 4;

    // Deck area and tabs.
    std::vector<engine::Ref<engine::Toggle>> deckTab;
    engine::Ref<engine::SceneObject> srDeck;
    engine::Ref<engine::SceneObject> tsDeck;
    std::string deckLineBase;  // template paths of the lines
    // Tank list view.
    engine::Ref<engine::SceneObject> goTankList;
    engine::Ref<engine::SceneObject> tsTank;
    std::string tankLineBase;
    // Replace view.
    engine::Ref<engine::SceneObject> goEntryTank;
    engine::Ref<TankSlotBase> tank_entryTank;
    engine::Ref<CustomUI::CommonButton> cancel_entryTank;
    // Info view.
    engine::Ref<engine::SceneObject> goTankInfo;
    engine::Ref<CustomUI::CommonButton> close_tankinfo;
    // TankSlotBase::Init takes invenInfo for this slot, which makes an owned tank appear as a
    // spawned character instead of a flat picture.
    engine::Ref<TankSlotBase> tank_tankinfo;
    engine::Ref<engine::Image> img_tankPiece;
    engine::Ref<engine::Text> text_name, text_Skillname, text_Skill, text_Target, text_attack, text_splash, text_range,
        text_speed, text_desc;
    engine::Ref<CustomUI::CommonButton> levelUp;
    engine::Ref<engine::Text> text_levelUpPrice;
    engine::Ref<CustomUI::CommonButton> deckInOut;
    engine::Ref<engine::Text> text_deckInOut;
    engine::Ref<engine::SceneObject> golevelUpMax;
    engine::Ref<engine::SceneObject> golevelUp_Off;
    engine::Ref<engine::Text> text_levelUpPrice_Off;
    engine::Ref<engine::SceneObject> goDeckInOut_Off;
    engine::Ref<engine::Text> text_deckInOut_Off;
    engine::Ref<engine::SceneObject> goLTalk, goRTalk;
    engine::Ref<engine::Text> textLTalk, textRTalk;
    // Level-up view.
    engine::Ref<engine::SceneObject> goLevelUP;
    engine::Ref<engine::ParticleSystem> effect_levelUp;
    engine::Ref<engine::Text> text_tankName;
    engine::Ref<engine::Image> img_Tank;
    engine::Ref<engine::Slider> slider_piece;
    engine::Ref<engine::Text> text_piece, text_beforeLevel, text_curLevel;
    engine::Ref<CustomUI::CommonButton> confirm_LevelUp;
    engine::Ref<engine::SceneObject> goLevelupSkill;
    engine::Ref<engine::Text> text_levelupSkillName, text_levelupSkillInfo;
    engine::Ref<engine::SceneObject> goLevelupAttack;
    engine::Ref<engine::Text> text_levelupAttackInfo;

    void InitUI() override;
    void OnButtonDown_DeckTab(int tab);
    void OnClick_Tank_Deck(int select);
    void TankListInit();
    // Called by the buttons of TankSlotBase: `select` is the slot's table index, and `isOff` is
    // false from its `slot` button and true from `slot_Off`.
    void OnClick_Tank_TankList(int select, bool isOff);
    void TankEntry();
    void TankInfo(bool isOff);
    std::string GetSkillText(const TankBaseData& basedata, bool isLevelUp, bool isBeforeLevel) const;
    void OnClick_LevelUp();
    void Onclick_DeckInOut();

    int SelectedDeck() const { return _selectDeck; }
    int SelectedTank() const { return _selectTank; }
    // Hands out a reference to the page's own vector, not a copy, so later changes to the lines
    // show through it.
    const std::vector<engine::Ref<InvenDeckTankLine>>& DeckLines() const { return _deckline; }
    const std::vector<engine::Ref<InvenTankLine>>& TankLines() const { return _tankline; }

private:
    // Since the three views exclude each other, at most one flag should be true. The level-up view
    // has no flag here because it lies over them.
    void ShowView(bool list, bool entry, bool info);
    // Takes the list by value, so it keeps its own copy even if the caller's vector changes. The
    // raw pointers carry no ownership.
    void ReturnLines(std::vector<engine::SceneObject*> lines);
    void RebuildDeckLines();
    void InitTankLines();
    void RefreshDeckMarks();
    // Const for the page only: the returned record is not const, so a caller can change the
    // player's data through it.
    InvenTankData* SelectedData() const;

    bool _isInit = false;
    bool _isEnterInit = true;
    int _selectDeck = 0;
    // Table index of the chosen tank; -1 until one is chosen, so test it before using it as an
    // index.
    int _selectTank = -1;
    // Stored by value, and empty until a row is assigned, so check it before reading.
    std::optional<TankBaseData> _selectBasedata;
    std::vector<engine::Ref<InvenDeckTankLine>> _deckline;
    std::vector<engine::Ref<InvenTankLine>> _tankline;
};
