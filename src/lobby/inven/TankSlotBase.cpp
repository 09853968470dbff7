/*
 * Fills one tank slot from two sources looked up with the same index: the player's record in
 * InvenData and the row in DataTable. Init redraws the whole slot, lets ShowImages choose between
 * a flat picture and a live character, and binds the buttons that report presses to Popup_Inven.
 * It also stores the index that DeckInUpdate uses to read the record again, so Init has to come
 * first.
 */
#include "lobby/inven/TankSlotBase.h"

#include "core/ObjectManager.h"
#include "data/DataTable.h"
#include "data/LocalizeKey.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "lobby/inven/Popup_Inven.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "ui/CommonButton.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

namespace {

// Null while there is no TableController or it holds no table, so callers must test the result.
const DataTable* Tables() { return TableController::instance ? TableController::instance->dataTable.get() : nullptr; }

}  // namespace

void TankSlotBase::Init(int listIndex, int selectDeck, bool invenInfo) {
    _listindex = listIndex;
    _invenInfo = invenInfo;
    InvenData* inventory = SaveData::invenData.get();
    const InvenTankData* entry = inventory ? inventory->GetInvenData(listIndex) : nullptr;
    const DataTable* tables = Tables();
    const TankBaseData* row = tables ? tables->GetTankData(listIndex) : nullptr;
    // Passing this test also proves that inventory and tables are not null, because entry and row
    // can only come from them. The code below relies on that. A hidden slot comes back when a
    // later Init finds both.
    if (!entry || !row) {
        Owner().SetActive(false);
        return;
    }
    Owner().SetActive(true);

    if (entry->isGain) {
        Utils::SetShown(goOn, true);
        Utils::SetShown(goOff, false);
        DeckInUpdate(selectDeck);
        Utils::SetShown(goLevelUp, true);
        // Both bars start hidden, and exactly one of them is turned on below.
        Utils::SetShown(goNormal, false);
        Utils::SetShown(goFull, false);
        const int need = inventory->GetNextLevelPiece(listIndex);
        std::string pieceText;
        // No positive requirement means there is no next level to collect for, so the full bar is
        // shown with the Max text. Testing this first also keeps a zero out of the division below.
        if (need <= 0) {
            pieceText = tables->GetText(E_LocalizeKey::Max);
            Utils::SetShown(goFull, true);
        } else {
            pieceText = TextFormat::Fill("{0}/{1}", {std::to_string(entry->remainPiece), std::to_string(need)});
            // With 3 pieces of 10 the normal bar stands at 0.3 under "3/10"; with 12 of 10 the
            // full bar appears under "12/10", as surplus pieces are not cut off.
            if (entry->remainPiece < need) {
                Utils::SetShown(goNormal, true);
                // The cast comes before the division; dividing the integers would give 0 for every
                // partly filled bar.
                if (sliderNormalPiece) sliderNormalPiece->SetValueWithoutNotify(static_cast<float>(entry->remainPiece) / need);
            } else {
                Utils::SetShown(goFull, true);
            }
        }
        if (textPiece) textPiece->SetText(pieceText);
        const std::string level = std::to_string(entry->level);
        if (textLevel)
            textLevel->SetText(invenInfo ? TextFormat::Fill("Lv.{0} {1}", {level, tables->GetText(row->name_txt)})
                                         : TextFormat::Fill("Lv.{0}", {level}));
    } else {
        Utils::SetShown(goNormal, true);
        if (sliderNormalPiece) {
            sliderNormalPiece->SetValueWithoutNotify(0);
            sliderNormalPiece->SetInteractable(false);
        }
        Utils::SetShown(goFull, false);
        Utils::SetShown(goOn, false);
        // This branch does not call DeckInUpdate, so a mark left from an earlier Init has to be
        // hidden here.
        Utils::SetShown(goDeckIn, false);
        Utils::SetShown(goOff, true);
        if (textPiece) textPiece->SetText(std::to_string(entry->remainPiece));
        if (textLevel) textLevel->SetText("");
    }

    // Hidden on every Init; ShowImages turns it back on only for an owned tank in the info view.
    Utils::SetShown(tsCharRoot, false);
    ShowImages(entry->isGain, row->tankindex);
    // A redraw drops the selection mark, so a caller that wants it kept must call SelectOnOff
    // after Init.
    Utils::SetShown(goSelect, false);

    // The buttons are bound once, on the first Init that found its data; a failed one returns
    // before this point and leaves the binding to a later call.
    if (!_isInit) {
        _isInit = true;
        const int index = listIndex;
        if (slot) slot->InitButton([this, index] {
            if (inven) inven->OnClick_Tank_TankList(index, false);
        });
        if (slot_Off) slot_Off->InitButton([this, index] {
            if (inven) inven->OnClick_Tank_TankList(index, true);
        });
    }
}

// The character template is picked by the list index, the flat picture by `tankindex`. For
// tankindex 7 an owned tank uses "char_7" from CommonCharacters and an unowned one "shadow_7" from
// CommonUIAtlas.
void TankSlotBase::ShowImages(bool owned, int tankindex) {
    namespace Utils = CustomUtils::Utils;
    if (owned && _invenInfo && tsCharRoot) {
        for (auto& image : imgTank)
            if (image) image->SetEnabled(false);
        // The previous character goes first, otherwise each redraw would add another one under the
        // same root.
        ReturnCharacter();
        tsCharRoot->SetActive(true);
        // The negative test must precede the cast, which would turn -1 into a huge index. With no
        // template for the index the root stays empty.
        if (_listindex >= 0 && static_cast<std::size_t>(_listindex) < goCharList.size())
            _characterObj = ObjectManager::CreateGameObject(tsCharRoot.Get(), goCharList[_listindex], {0, 0, 0},
                                                            {0, 0, 0}, {1, 1, 1}, false);
        return;
    }
    const std::string atlas = owned ? "CommonCharacters" : "CommonUIAtlas";
    const std::string sprite = (owned ? "char_" : "shadow_") + std::to_string(tankindex);
    const auto picture = Utils::GetImageInAtlas(atlas, sprite);
    for (auto& image : imgTank) {
        if (!image) continue;
        image->SetEnabled(true);
        // When the atlas has no such sprite, the image keeps the one it had.
        if (picture) image->SetSprite(*picture);
    }
}

// Resetting the reference makes a second call do nothing.
void TankSlotBase::ReturnCharacter() {
    if (engine::SceneObject* character = _characterObj.Get()) ObjectManager::ObjectDestroy(character, false);
    _characterObj.Reset();
}

void TankSlotBase::DeckInUpdate(int selectDeck) {
    const InvenData* inventory = SaveData::invenData.get();
    const InvenTankData* entry = inventory ? inventory->GetInvenData(_listindex) : nullptr;
    // Redraws just the deck mark, without a full Init. The test of entry comes first and also
    // guards the use of inventory.
    Utils::SetShown(goDeckIn, entry && entry->isGain && inventory->GetDeckInOut(selectDeck, _listindex));
}

void TankSlotBase::SelectOnOff(bool isOn) { Utils::SetShown(goSelect, isOn); }
