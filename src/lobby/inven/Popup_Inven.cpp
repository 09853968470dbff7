/*
 * Runs the tank inventory page: the collection, the deck tabs, the details of a tank, levelling
 * and deck changes. The selected deck and the selected tank are the shared state that nearly every
 * handler works on. A touch sets the selection and fills the details; the buttons there change the
 * saved inventory, after which the affected lines are filled again from it. When a deck is full,
 * the page switches to a replace view, and the next touch on a deck position finishes the
 * exchange.
 */
#include "lobby/inven/Popup_Inven.h"

#include <cmath>

#include "core/ConstValue.h"
#include "core/ObjectManager.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lobby/inven/InvenDeckTank.h"
#include "lobby/inven/InvenDeckTankLine.h"
#include "lobby/inven/InvenTankLine.h"
#include "lobby/inven/TankSlotBase.h"
#include "player/BaseData.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "shell/SoundController.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Popup_Warning.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

namespace {

const DataTable* Tables() { return TableController::instance ? TableController::instance->dataTable.get() : nullptr; }

std::string Text(E_LocalizeKey key) {
    const DataTable* tables = Tables();
    return tables ? tables->GetText(key) : std::string();
}

std::string Text(std::string_view key) {
    const DataTable* tables = Tables();
    return tables ? tables->GetText(key) : std::string();
}

void Set(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Rounds up so that a partly filled last line still gets its object: 9 tanks at 4 to a line give 3
// lines. Zero or negative counts give none.
int CeilDiv(int n, int d) { return n <= 0 ? 0 : (n + d - 1) / d; }

// "before >> <green>after</green>", the line of a level-up's change.
std::string ChangeLine(const std::string& before, const std::string& after) {
    return TextFormat::Fill("{0} >> <color=#13D12D>{1}</color>", {before, after});
}

}  // namespace

// Returns null when nothing is selected or no inventory is loaded, so callers have to test the
// result.
InvenTankData* Popup_Inven::SelectedData() const {
    InvenData* inventory = SaveData::invenData.get();
    return inventory && _selectTank >= 0 ? inventory->GetInvenData(_selectTank) : nullptr;
}

// Button binding and the choice of the starting deck happen on the first call only; views,
// collection and deck lines are rebuilt on each call.
void Popup_Inven::InitUI() {
    _isEnterInit = true;
    InvenData* inventory = SaveData::invenData.get();
    if (!_isInit) {
        _isInit = true;
        Utils::SetShown(goLevelUP, false);
        if (cancel_entryTank) cancel_entryTank->InitButton([this] { ShowView(true, false, false); });
        if (close_tankinfo) close_tankinfo->InitButton([this] { Utils::SetShown(goTankInfo, false); });
        if (levelUp) levelUp->InitButton([this] { OnClick_LevelUp(); });
        if (deckInOut) deckInOut->InitButton([this] { Onclick_DeckInOut(); });
        if (confirm_LevelUp) confirm_LevelUp->InitButton([this] { Utils::SetShown(goLevelUP, false); });
        _selectDeck = inventory ? inventory->selectDeck : 0;
        // A saved deck number without a matching tab falls back to the first deck, so later uses
        // of the number stay in range.
        if (_selectDeck < 0 || _selectDeck >= static_cast<int>(deckTab.size())) _selectDeck = 0;
        // The toggles are set without notification so that the tab handler does not run before the
        // lists exist; it is called directly further down. Turning tab 0 off first also works when
        // deck 0 is the selected one, as the next step turns it on again.
        if (!deckTab.empty() && deckTab[0]) deckTab[0]->SetIsOnWithoutNotify(false);
        if (static_cast<std::size_t>(_selectDeck) < deckTab.size() && deckTab[_selectDeck])
            deckTab[_selectDeck]->SetIsOnWithoutNotify(true);
    }
    ShowView(true, false, false);
    TankListInit();
    // Runs after TankListInit because the deck handler also refreshes the marks on the collection
    // lines. While _isEnterInit is set, ChangeDeck is told that this is the page opening and not a
    // tab press.
    if (_isEnterInit) OnButtonDown_DeckTab(_selectDeck);
    _isEnterInit = false;
}

// The three flags are applied together, so a caller always states the whole layout and no view is
// left over from before.
void Popup_Inven::ShowView(bool list, bool entry, bool info) {
    Utils::SetShown(goTankList, list);
    Utils::SetShown(goEntryTank, entry);
    Utils::SetShown(goTankInfo, info);
}

void Popup_Inven::ReturnLines(std::vector<engine::SceneObject*> lines) {
    for (engine::SceneObject* line : lines) ObjectManager::ObjectDestroy(line, false);
}

// Hands back the old lines and builds one for every four tanks. The selection is dropped as well,
// since its highlight belonged to the old lines.
void Popup_Inven::TankListInit() {
    std::vector<engine::SceneObject*> old;
    for (auto& line : _tankline)
        if (line) old.push_back(&line->Owner());
    ReturnLines(old);
    _tankline.clear();
    _selectTank = -1;
    const InvenData* inventory = SaveData::invenData.get();
    const int count = inventory ? static_cast<int>(inventory->tanklist.size()) : 0;
    for (int i = 0; i < CeilDiv(count, LineTankMax); ++i) {
        engine::SceneObject* obj =
            ObjectManager::CreateGameObject(tsTank.Get(), tankLineBase, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false);
        InvenTankLine* line = obj ? obj->GetComponent<InvenTankLine>() : nullptr;
        if (!line) continue;
        obj->SetAsLastSibling();  // lines are laid out in sibling order
        obj->SetName("TankLine_" + std::to_string(i));  // a unique path for each line
        // The slots get their owner before InitTankLines fills them, so they can report touches to
        // this page.
        for (auto& slot : line->tank)
            if (slot) slot->inven = this;
        _tankline.emplace_back(line);
    }
    InitTankLines();
}

void Popup_Inven::InitTankLines() {
    for (std::size_t i = 0; i < _tankline.size(); ++i)
        if (InvenTankLine* line = _tankline[i].Get()) line->Init(static_cast<int>(i), _selectDeck);
}

// Ignores a tab that is out of range, unset or not on, so the toggle being switched off by a
// change of tabs does not select its deck.
void Popup_Inven::OnButtonDown_DeckTab(int tab) {
    if (tab < 0 || static_cast<std::size_t>(tab) >= deckTab.size() || !deckTab[tab] || !deckTab[tab]->IsOn()) return;
    _selectDeck = tab;
    InvenData* inventory = SaveData::invenData.get();
    if (inventory) inventory->ChangeDeck(tab, _isEnterInit);

    std::vector<engine::SceneObject*> old;
    for (auto& line : _deckline)
        if (line) old.push_back(&line->Owner());
    ReturnLines(old);
    _deckline.clear();
    const std::vector<int>* deck = inventory ? inventory->decklist.Find(tab) : nullptr;
    const int size = deck ? static_cast<int>(deck->size()) : 0;
    // The empty positions up to the limit are shown too. With a limit of 6 and three to a line, a
    // deck of 4 gets 2 lines and a deck of 7 gets 3.
    const int shown = std::max(size, ConstValue::GAMESTART_DECK_LIMIT);
    for (int i = 0; i < CeilDiv(shown, LineDeckMax); ++i) {
        engine::SceneObject* obj =
            ObjectManager::CreateGameObject(tsDeck.Get(), deckLineBase, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false);
        InvenDeckTankLine* line = obj ? obj->GetComponent<InvenDeckTankLine>() : nullptr;
        if (!line) continue;
        obj->SetAsLastSibling();
        obj->SetName("DeckLine_" + std::to_string(i));
        _deckline.emplace_back(line);
    }
    RebuildDeckLines();
    RefreshDeckMarks();
    // The replace view was opened for the deck shown before, so changing decks leaves it.
    if (goEntryTank && goEntryTank->ActiveSelf()) ShowView(true, false, false);
}

// Fills the existing lines again from the saved deck without creating any. It serves changes
// inside a deck, while OnButtonDown_DeckTab makes new lines for another deck.
void Popup_Inven::RebuildDeckLines() {
    for (std::size_t i = 0; i < _deckline.size(); ++i) {
        InvenDeckTankLine* line = _deckline[i].Get();
        if (!line) continue;
        for (auto& slot : line->deck)
            if (slot) slot->inven = this;
        line->Init(_selectDeck, static_cast<int>(i));
    }
}

void Popup_Inven::RefreshDeckMarks() {
    for (auto& line : _tankline)
        if (line) line->DeckChangeUpdateLine(_selectDeck);
}

// A touch on a deck position has two meanings: in the replace view it puts the selected tank
// there, otherwise it selects the tank at that position.
void Popup_Inven::OnClick_Tank_Deck(int select) {
    InvenData* inventory = SaveData::invenData.get();
    if (!inventory) return;
    if (goEntryTank && goEntryTank->ActiveSelf()) {
        // The inventory changes first, because both refreshes below read the deck back from it.
        inventory->ChangeDeckTank(_selectDeck, select, _selectTank);
        RebuildDeckLines();
        RefreshDeckMarks();
        ShowView(true, false, false);
        return;
    }
    ShowView(true, false, false);
    OnClick_Tank_TankList(inventory->GetTableIndexOfDeck(_selectDeck, select), false);
    TankInfo(false);
}

// Moves the selection: the highlight is taken off the old tank while _selectTank still names it,
// and then set on the new one. A negative index just clears the selection and opens no details.
void Popup_Inven::OnClick_Tank_TankList(int select, bool isOff) {
    if (_selectTank >= 0) {
        const std::size_t line = static_cast<std::size_t>(_selectTank / LineTankMax);
        if (line < _tankline.size() && _tankline[line]) _tankline[line]->SelectOnOffUpdate(_selectTank, false);
    }
    _selectTank = select;
    if (select < 0) return;
    const std::size_t line = static_cast<std::size_t>(select / LineTankMax);
    if (line < _tankline.size() && _tankline[line]) _tankline[line]->SelectOnOffUpdate(select, true);
    TankInfo(isOff);
}

// Opens the replace view for a full deck. Nothing in the deck changes here; the exchange waits for
// OnClick_Tank_Deck, and cancelling simply returns to the list.
void Popup_Inven::TankEntry() {
    ShowView(false, true, false);
    if (tank_entryTank) {
        tank_entryTank->inven = this;
        tank_entryTank->Init(_selectTank, _selectDeck, false);
    }
}

// Fills the details from the saved entry and the table row, and shows the panel only near the end.
// Without either of them it returns early and leaves the panel as it was. With isOff set, the
// greyed buttons replace the working ones.
void Popup_Inven::TankInfo(bool isOff) {
    InvenTankData* entry = SelectedData();
    InvenData* inventory = SaveData::invenData.get();
    const DataTable* tables = Tables();
    const TankBaseData* row = tables && entry ? tables->GetTankData(_selectTank) : nullptr;
    if (!entry || !row) return;

    if (tank_tankinfo) {
        tank_tankinfo->inven = this;
        tank_tankinfo->Init(_selectTank, _selectDeck, true);
    }
    const int need = inventory->GetNextLevelPiece(_selectTank);
    // No pieces needed means there is no further level, so the maximum sign takes the place of the
    // button and the price is left alone.
    if (need <= 0) {
        if (levelUp) levelUp->Owner().SetActive(false);
        Utils::SetShown(golevelUpMax, true);
    } else {
        if (levelUp) levelUp->Owner().SetActive(true);
        Utils::SetShown(golevelUpMax, false);
        const std::string price = Utils::GetCommaFormat(inventory->GetNextLevelPrice(_selectTank));
        Set(text_levelUpPrice, price);
        Set(text_levelUpPrice_Off, price);
    }
    const bool inDeck = inventory->GetDeckInOut(_selectDeck, _selectTank);
    Set(text_deckInOut, Text(inDeck ? E_LocalizeKey::Remove : E_LocalizeKey::Use));
    Set(text_deckInOut_Off, Text(E_LocalizeKey::Use));
    // Kept in a member because OnClick_LevelUp reads the new level's values from it after calling
    // this method.
    _selectBasedata = tables->GetTankBaseDataOfLevel(_selectTank, entry->level);

    const std::string index = std::to_string(_selectTank);
    if (entry->isGain) {
        char piece[32];
        // Owned tanks use a number padded to two digits, the shadow pictures an unpadded one:
        // index 3 gives "common_icon_piece03" here and "icon_shadowpiece_3" below. A picture
        // missing from the atlas leaves the old one in place.
        std::snprintf(piece, sizeof piece, "common_icon_piece%02d", row->tankindex);
        if (auto picture = Utils::GetImageInAtlas("CommonUIAtlas", piece); picture && img_tankPiece)
            img_tankPiece->SetSprite(*picture);
        Set(text_name, Text("novelname" + index));
    } else {
        if (auto picture = Utils::GetImageInAtlas("CommonUIAtlas", "icon_shadowpiece_" + std::to_string(row->tankindex));
            picture && img_tankPiece)
            img_tankPiece->SetSprite(*picture);
        Set(text_name, "");
    }
    Set(text_Skillname, Text("Skill_name_" + index));
    Set(text_Skill, _selectBasedata ? GetSkillText(*_selectBasedata, false, false) : std::string());
    Set(text_Target, Text(row->target_txt));
    if (_selectBasedata) {
        Set(text_attack, std::to_string(_selectBasedata->baseAttack));
        // A splash range of 0 means a single target, so a word is shown in place of the number.
        Set(text_splash, _selectBasedata->SplashRange == 0 ? Text(E_LocalizeKey::Single)
                                                           : std::to_string(_selectBasedata->SplashRange));
        Set(text_range, std::to_string(_selectBasedata->baseRange));
        Set(text_speed, std::to_string(_selectBasedata->baseSpeed));
    }
    Set(text_desc, entry->isGain ? Text("Character_nickname_" + index) + "\n" + Text("Character_story_" + index) : "");

    // Has to come after the level check above, because it hides the button or maximum sign that
    // the check may have just shown. The other branch leaves that choice standing.
    if (isOff) {
        Utils::SetShown(golevelUp_Off, true);
        Utils::SetShown(goDeckInOut_Off, true);
        if (levelUp) levelUp->Owner().SetActive(false);
        Utils::SetShown(golevelUpMax, false);
        if (deckInOut) deckInOut->Owner().SetActive(false);
    } else {
        Utils::SetShown(golevelUp_Off, false);
        Utils::SetShown(goDeckInOut_Off, false);
        if (deckInOut) deckInOut->Owner().SetActive(true);
    }

    Utils::SetShown(goTankInfo, true);
    // Both bubbles are hidden first, then one is picked at random for an owned tank. Both texts
    // get the same line, so it does not matter which bubble appears. A tank not yet owned says
    // nothing.
    Utils::SetShown(goLTalk, false);
    Utils::SetShown(goRTalk, false);
    if (entry->isGain) {
        engine::Random& random = engine::Engine::Current().Rand();
        const std::string talk = tables->GetTalkText(_selectTank, random);
        Set(textLTalk, talk);
        Set(textRTalk, talk);
        Utils::SetShown(random.Range(0, 2) == 0 ? goRTalk : goLTalk, true);
    }
}

// Fills the skill's text pattern with values worked out for the selected tank's saved level, not
// for a level stored in basedata. The skill key decides which formula is used and how many values
// the pattern receives.
std::string Popup_Inven::GetSkillText(const TankBaseData& basedata, bool isLevelUp, bool isBeforeLevel) const {
    const InvenTankData* entry = SelectedData();
    const int level = entry ? entry->level : 1;
    // Growth counts from level 1, so level 1 adds nothing. After an upgrade the saved level is
    // already the new one, and isBeforeLevel steps back by one: with first value 10, growth 2 and
    // level 5, the result is 18 now and 16 before.
    const double a = isBeforeLevel ? level - 2 : level - 1;
    const double v = static_cast<double>(basedata.Skill_First) + static_cast<double>(basedata.Skill_LevelUp) * a;
    const std::string key = isLevelUp ? "LevelUp_Skill_" + std::to_string(basedata.tankindex) : basedata.skill_txt;
    const std::string pattern = Text(key);
    const std::string& skill = basedata.skill_txt;
    auto is = [&skill](std::initializer_list<int> numbers) {
        for (int n : numbers)
            if (skill == "TankbaseData_skill_" + std::to_string(n)) return true;
        return false;
    };
    using N = TextFormat;
    // This pattern takes four steps of the same value: 5 gives 5, 10, 15 and 20.
    if (is({1})) return N::Fill(pattern, {N::Number(v), N::Number(2 * v), N::Number(3 * v), N::Number(4 * v)});
    if (is({2, 3, 4, 5, 6, 9, 11})) return N::Fill(pattern, {N::Number(v)});
    // Here the growth is added to the duration field instead of Skill_First.
    if (is({7, 12, 13}))
        return N::Fill(pattern, {N::Number(static_cast<double>(basedata.during) + static_cast<double>(basedata.Skill_LevelUp) * a)});
    // Here the growth is added to the base attack of the row passed in, so a before-and-after pair
    // needs the row of each level.
    if (is({8, 10}))
        return N::Fill(pattern, {N::Number(static_cast<double>(basedata.Skill_LevelUp) * a + basedata.baseAttack)});
    // Skills with no formula above show their text as it stands, with no values filled in.
    return pattern;
}

// Checks pieces and then gold, so a player short of both is told about the pieces. After the
// upgrade it fills the result window and refreshes the views that show the level.
void Popup_Inven::OnClick_LevelUp() {
    InvenTankData* entry = SelectedData();
    InvenData* inventory = SaveData::invenData.get();
    BaseData* base = SaveData::baseData.get();
    const DataTable* tables = Tables();
    if (!entry || !inventory || !base || !tables) return;
    const int need = inventory->GetNextLevelPiece(_selectTank);
    std::string message;
    if (entry->remainPiece < need)
        message = Text(E_LocalizeKey::LackOfPiece);
    else if (base->curGold < inventory->GetNextLevelPrice(_selectTank))
        message = Text(E_LocalizeKey::LackOfMoney);
    if (!message.empty()) {
        if (PopupController* popups = PopupController::instance.Get()) {
            popups->ChanageBlockLastSibling(nullptr);
            if (auto* warning = popups->GetPopup<Popup_Warning>(E_POPUP::Warning)) {
                warning->OpenPopup();
                warning->ShowMsg(message, {}, 1.0f);
            }
        }
        return;
    }

    SoundController::Instance()->PlayEffectSound(E_EffectSoundList::LevelUp, 0);
    // The inventory has the last word: if it refuses, the result window stays closed and nothing
    // is refreshed.
    if (!inventory->UpgradeLevel(_selectTank)) return;
    Utils::SetShown(goLevelUP, true);
    if (effect_levelUp) effect_levelUp->Play();
    const TankBaseData* row = tables->GetTankData(_selectTank);
    if (row) {
        Set(text_tankName, Text(row->name_txt));
        if (auto picture = Utils::GetImageInAtlas("CommonCharacters", "char_" + std::to_string(row->tankindex));
            picture && img_Tank)
            img_Tank->SetSprite(*picture);
    }
    // Asked again after the upgrade, so this is the need of the following level. With 3 pieces
    // left and 10 needed the bar stands at 0.3 and the text reads "3/10".
    const int nextNeed = inventory->GetNextLevelPiece(_selectTank);
    // At the highest level there is no next requirement: the bar shows full.
    if (slider_piece) slider_piece->SetValueWithoutNotify(nextNeed > 0 ? static_cast<float>(entry->remainPiece) / nextNeed : 1.0f);
    Set(text_piece, TextFormat::Fill("{0}/{1}", {std::to_string(entry->remainPiece), std::to_string(std::max(nextNeed, 0))}));
    // The entry is read after the upgrade and already holds the new level, so the old one is a
    // step below: "LV.4" and "LV.5" for a tank that has just reached 5.
    Set(text_beforeLevel, TextFormat::Fill("LV.{0}", {std::to_string(entry->level - 1)}));
    Set(text_curLevel, TextFormat::Fill("LV.{0}", {std::to_string(entry->level)}));

    // Must run before the comparison below, as it reloads _selectBasedata for the new level;
    // otherwise the after values would still be the old ones.
    TankInfo(false);
    RebuildDeckLines();
    InitTankLines();

    // Hidden first because the window is reused. The skill line appears only if the tank has a
    // level-up text and the row of the level before exists.
    Utils::SetShown(goLevelupSkill, false);
    const std::optional<TankBaseData> before = tables->GetTankBaseDataOfLevel(_selectTank, entry->level - 1);
    if (_selectBasedata) {
        const std::string after = GetSkillText(*_selectBasedata, true, false);
        if (!after.empty() && before) {
            Utils::SetShown(goLevelupSkill, true);
            Set(text_levelupSkillName, Text("Skill_name_" + std::to_string(_selectTank)));
            Set(text_levelupSkillInfo, ChangeLine(GetSkillText(*before, true, true), after));
        }
    }
    Utils::SetShown(goLevelupAttack, false);
    // Tanks with no base attack get no attack line, since there would be no change to show.
    if (_selectBasedata && _selectBasedata->baseAttack > 0 && before) {
        Utils::SetShown(goLevelupAttack, true);
        Set(text_levelupAttackInfo, ChangeLine(std::to_string(before->baseAttack), std::to_string(_selectBasedata->baseAttack)));
    }
}

// Toggles the selected tank's place in the deck: it is taken out if it is in, added if there is
// room, and otherwise sent to the replace view.
void Popup_Inven::Onclick_DeckInOut() {
    InvenData* inventory = SaveData::invenData.get();
    if (!inventory || _selectTank < 0) return;
    if (inventory->GetDeckInOut(_selectDeck, _selectTank)) {
        inventory->DelectDeckTank(_selectDeck, _selectTank);
    } else if (inventory->isDeckMax(_selectDeck)) {
        TankEntry();
        // Returns without the refreshes, because the deck is still unchanged and ShowView would
        // close the replace view that has just opened.
        return;
    } else {
        inventory->AddDeckTank(_selectDeck, _selectTank);
    }
    RebuildDeckLines();
    RefreshDeckMarks();
    ShowView(true, false, false);
}
