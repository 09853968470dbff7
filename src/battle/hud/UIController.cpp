/*
 * Drives the battle screen: it finds the widgets by path, passes button clicks to the battle
 * through callbacks and writes battle state into labels, bars and tags. InitCache must fill the
 * references before InitBottomUI connects the buttons, and ResetGame then returns everything to
 * the look of a fresh battle. Points, fees and the boss are read from GameController at each
 * refresh, while waves, timer and monster counts are pushed in by calls. Missing widgets are
 * tolerated, as nearly all access goes through null checks.
 */
#include "battle/hud/UIController.h"

#include <algorithm>
#include <cmath>

#include "battle/GameController.h"
#include "battle/enemies/EnemyTank.h"
#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankController.h"
#include "battle/hud/TankCountInfoUI.h"
#include "battle/hud/TankUpgradeButton.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Animator.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/SaveData.h"
#include "core/ConstValue.h"
#include "shell/MainController.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using engine::SceneObject;

namespace {

// A path that is not in the scene gives null, which On passes along, so lookups can be chained
// without a check between them.
SceneObject* Path(SceneObject& root, std::initializer_list<std::string_view> names) {
    engine::Transform* t = Utils::GetChildByPath(&root.GetTransform(), names);
    return t ? &t->Owner() : nullptr;
}

template <typename T>
T* On(SceneObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->GetText() : std::string(); }

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (t) t->SetText(text);
}

bool Frozen() {
    GameController* game = GameController::instance.Get();
    // Without a GameController the battle counts as running.
    return game && game->bPause();
}

// "x1" for a time scale of 1, "x2" for 2; a fractional scale keeps its digits.
std::string ScaleText(float scale) {
    const int whole = static_cast<int>(scale);
    if (static_cast<float>(whole) == scale) return "x" + std::to_string(whole);
    // A scale of 1.5 becomes "1.500000" here and loses its trailing zeros, giving "x1.5".
    std::string s = std::to_string(scale);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return "x" + s;
}

}  // namespace

void UIController::Init() {
    BaseController::Init();
    // Must come before ResetGame: that refreshes the reinforce buttons, and a button that has not
    // been given its tank yet would hide itself.
    InitBottomUI();
    StartRoutine(ResetGame());
}

void UIController::InitCache() {
    instance = this;
    SceneObject& root = Owner();
    // Runs early because it finds the refund fee label that is filled further down.
    InitBottomUICache();
    if (SceneObject* block = root.FindChild("Block")) {
        _uiBlock = block;
        _startAnim = block->GetComponent<engine::Animator>();
    }
    _bossWarning = root.FindChild(kBossWarning);
    if (SceneObject* hp = root.FindChild(kBossHp)) {
        _bossHp = hp;
        _bossHpFill = On<engine::Image>(Path(*hp, {"Bar", "Fill"}));
        _bossHpText = On<engine::Text>(Path(*hp, {"Bar", "Text"}));
        // Forces Update to write the text for the first boss, whatever numbers were remembered.
        _bossHpTextSet = false;
    }
    _spareSP = On<engine::Text>(Path(root, {"TopUI", "Sp_Info", "SpareSP"}));
    _spareTimeProgress = On<engine::Slider>(Path(root, {"TopUI", "WaveInfo", "Slider"}));
    _waveInfoText = On<engine::Text>(Path(root, {"TopUI", "WaveInfo", "WaveInfoText"}));
    _playButton = Path(root, {"TopUI", "btn_Play"});
    _timeScaleButton = Path(root, {"TopUI", "btn_TimeScale"});
    _timeScaleValue = On<engine::Text>(Path(root, {"TopUI", "btn_TimeScale", "Text"}));
    if (SceneObject* panel = Path(root, {"TopUI", "TankCountInfo"})) {
        _tankcountPanelAnim = panel->GetComponent<engine::Animator>();
        _tankCountPanelButton = Path(*panel, {"BG", "Button"});
        _tankCountPanelButtonImage = Path(*panel, {"BG", "Button", "image"});
        // Emptied first so that another call does not list the entries twice. The order of the
        // grid's children matters, as InitBottomUI pairs entry i with deck slot i.
        _tankCountUI.clear();
        if (SceneObject* grid = Path(*panel, {"BG", "Grid"}))
            for (std::size_t i = 0; i < grid->ChildCount(); ++i)
                if (auto* count = grid->Child(i)->GetComponent<TankCountInfoUI>()) _tankCountUI.emplace_back(count);
    }
    if (SceneObject* monsters = Path(root, {"TopUI", "MonsterInfo"})) {
        _warningAnim = monsters->GetComponent<engine::Animator>();
        _monsterIcon = monsters->FindChild("icon");
        _monsterCount = On<engine::Text>(monsters->FindChild("MonsterCount"));
    }
    SetText(_refundTankFee, Utils::GetCommaFormat(ConstValue::REFUND_AMOUNT));
    if (_warningAnim) _warningAnim->Stop();
    // What the scene shows before a battle's first rest, for a retry to show again.
    _sceneWaveText = TextOf(_waveInfoText);
    _sceneTimerValue = _spareTimeProgress ? _spareTimeProgress->Value() : 0.0f;
    if (SceneObject* icon = _monsterIcon.Get()) {
        // Colour and x position are what ResetMonsterWarning puts back after the warning clip.
        if (auto* image = icon->GetComponent<engine::Image>()) _sceneMonsterIconColor = image->GetColor();
        _sceneMonsterIconX = icon->GetTransform().LocalPosition().x;
    }
}

void UIController::InitBottomUICache() {
    SceneObject& root = Owner();
    _randomTankButton = Path(root, {"BottomUI", "RandomButton"});
    if (_randomTankButton) {
        _goldLackObj = _randomTankButton->FindChild("LackGoldMessageBox");
        _freeTag = _randomTankButton->FindChild(kFreeTag);
        _fullTag = _randomTankButton->FindChild(kFullTag);
        _randomTankFee = On<engine::Text>(Path(*_randomTankButton, {"feebg", "feetext"}));
    }
    _refundButton = Path(root, {"BottomUI", "RefundButton"});
    if (_refundButton) _refundTankFee = On<engine::Text>(Path(*_refundButton, {"feebg", "feetext"}));
    // The children's order is the deck order: button i stands for slot i.
    _tankReinforceButton.clear();
    if (SceneObject* group = Path(root, {"BottomUI", "UpgradeGroup"}))
        for (std::size_t i = 0; i < group->ChildCount(); ++i)
            if (auto* button = group->Child(i)->GetComponent<TankUpgradeButton>()) _tankReinforceButton.emplace_back(button);
}

void UIController::InitLocalize() {
    SceneObject* title = _uiBlock ? Path(*_uiBlock, {"bgimage", "CountDown", "CountDownTitle"}) : nullptr;
    auto* text = On<engine::Text>(title);
    TableController* tables = TableController::instance.Get();
    // Without tables the texts from the scene stay.
    if (!tables || !tables->dataTable) return;
    const DataTable& table = *tables->dataTable;
    auto label = [&](SceneObject* o, std::string_view key) {
        if (auto* t = On<engine::Text>(o ? o->FindChild("Text") : nullptr)) t->SetText(table.GetText(key));
    };
    label(_randomTankButton.Get(), "btn_tank");
    label(_refundButton.Get(), "btn_sell");
    label(_goldLackObj.Get(), "sp_lack");
    label(_freeTag.Get(), "tank_free");
    label(_fullTag.Get(), "grid_full");
    label(_bossWarning.Get(), "boss_warning");
    // Checked after the button labels, so a missing title does not leave those without their
    // texts.
    if (!text) return;
    const int chapter = MainController::instance ? MainController::instance->curChapterIndex : 0;
    const std::string& mapName = tables->dataTable->GetMapNameText(chapter);
    // An event map shows its name alone. Other chapters are counted from 0 inside and from 1 on
    // screen, so index 0 reads as the chapter word followed by "1." and the map name.
    if (ConstValue::IsEventMap(chapter))
        text->SetText(mapName);
    else
        text->SetText(tables->dataTable->GetText(E_LocalizeKey::chapter) + " " + std::to_string(chapter + 1) + "." + mapName);
}

void UIController::OnClick(SceneObject* button, void (UIController::*handler)()) {
    auto* b = On<engine::Button>(button);
    if (!b) return;
    // The listener holds a reference, so a click that comes after this controller is destroyed is
    // ignored.
    engine::Ref<UIController> self(this);
    // Each call adds another listener, so a button must be connected once or its handler runs
    // twice per click.
    b->onClick.AddListener([self, handler] {
        if (UIController* ui = self.Get()) (ui->*handler)();
    });
}

void UIController::InitBottomUI() {
    OnClick(_randomTankButton.Get(), &UIController::OnButtonDown_RandomTank);
    OnClick(_refundButton.Get(), &UIController::OnButtonDown_RecycleTank);
    engine::Ref<UIController> self(this);
    const int deck = MainController::instance ? MainController::instance->selectedDeck : 0;
    const std::vector<int>* slots = SaveData::invenData ? SaveData::invenData->decklist.Find(deck) : nullptr;
    for (std::size_t i = 0; i < _tankReinforceButton.size(); ++i) {
        TankUpgradeButton* button = _tankReinforceButton[i].Get();
        // Slots beyond the deck, or any slot when there is no save data, get no tank; their
        // buttons hide at the next refresh.
        if (!button || !slots || i >= slots->size()) continue;
        const InvenTankData* tank = SaveData::invenData->GetInvenDataOfDeck(deck, static_cast<int>(i));
        if (!tank) continue;
        button->SetTankData(*tank);
        // The button checks limit and points itself, then reports the kind here to be passed on.
        button->Del_ReinForceTank = [self](int kind) {
            if (self) self->OnEvent_ReinforceTank(kind);
        };
        // The count row takes the same kind as the button, which is how CreateTank and RemoveTank
        // find it later.
        if (i < _tankCountUI.size() && _tankCountUI[i]) _tankCountUI[i]->SetData(tank->tableIndex);
    }
    OnClick(_playButton.Get(), &UIController::OnButtonDown_Play);
    OnClick(_timeScaleButton.Get(), &UIController::OnButtonDown_TimeScale);
    OnClick(_tankCountPanelButton.Get(), &UIController::OnButtonDown_TankCountPanel);
}

engine::Routine UIController::ResetGame() {
    SetText(_randomTankFee, "0");
    // No time from zero up has this whole second, so the next SetTimer moves the bar even if it
    // repeats the last battle's second.
    _beforeTime = -1;
    // A retry starts from the labels of a fresh battle, not from those the last one ended on.
    StopRoutine(_coTimerLerp);
    SetText(_waveInfoText, _sceneWaveText);
    // Set without notifying, so listeners on the slider do not take the reset for input.
    if (_spareTimeProgress) _spareTimeProgress->SetValueWithoutNotify(_sceneTimerValue);
    ResetMonsterWarning();
    StopRoutine(_coBossWarning);
    if (_bossWarning) _bossWarning->SetActive(false);
    // An open panel is closed through its own toggle, so the arrow and the hide clip go with it.
    if (_bShowtankCountPanel) OnButtonDown_TankCountPanel();
    _bShowtankCountPanel = false;
    SetText(_timeScaleValue, ScaleText(engine::Time::TimeScale()));
    for (auto& count : _tankCountUI)
        if (count) count->ResetGame();
    ResetBottomUI();
    // Fees and button states were refreshed just before; this adds the points and the time scale.
    RefreshTopUI();
    TankSelected(nullptr);
    co_return;
}

// Writes neutral values first, which remain if there is no GameController; otherwise
// RefreshBottomUI replaces them with the real fee and state.
void UIController::ResetBottomUI() {
    _selectTank = nullptr;
    SetText(_randomTankFee, "0");
    SetButtonSprite(_randomTankButton.Get(), EnableRandomButtonImageString);
    if (_goldLackObj) _goldLackObj->SetActive(false);
    RefreshBottomUI();
}

// Shows the start banner, holds it half a second, then plays its clip and waits two more seconds.
// A caller that awaits this goes on after about 2.5 seconds; StartGame takes the banner away.
engine::Routine UIController::ReadyGame() {
    if (SceneObject* block = _uiBlock.Get()) {
        block->SetActive(true);
        // Every part of the banner shows again, whatever the last battle left hidden.
        std::vector<SceneObject*> stack{block};
        // Walks the whole tree with an explicit stack, switching on each parent before its
        // children.
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->SetActive(true);
            for (std::size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
        }
    }
    co_await engine::Seconds{0.5};
    if (_startAnim) _startAnim->Play("StartAnim");
    co_await engine::Seconds{2};
}

void UIController::StartGame() {
    if (_uiBlock) _uiBlock->SetActive(false);
}

void UIController::WaveChanged(int wave) {
    // The marker value stands for the bonus wave and is not shown as a number.
    SetText(_waveInfoText, wave == ConstValue::LAST_WAVE_MARKER ? std::string("BONUS WAVE") : "WAVE " + std::to_string(wave));
}

void UIController::SetTimer(SPARETIME_TYPE inTimeType, float spareTime, float endTime) {
    (void)inTimeType;
    engine::Slider* bar = _spareTimeProgress.Get();
    if (bar) bar->SetEnabled(true);
    if (endTime == 0) {
        if (bar) bar->SetValueWithoutNotify(0);
        StopAllRoutines();
    }
    const int whole = static_cast<int>(spareTime);
    // The bar is retargeted once per whole second, however often this is called. With endTime 30,
    // going from 21.2 to 20.7 starts a glide to 20.7 / 30 = 0.69, and a following 20.4 changes
    // nothing.
    if (whole != _beforeTime) {
        _beforeTime = whole;
        StopRoutine(_coTimerLerp);
        // An endTime of 0 gives a target of 0 instead of a division by zero.
        _coTimerLerp = StartRoutine(CoTimerLerp(endTime == 0 ? 0.0f : spareTime / endTime));
    }
}

// Glides from the value now shown to the target in one second. SetTimer replaces the routine at
// each new second, and starting from the shown value keeps the bar from jumping when a glide is
// cut short.
engine::Routine UIController::CoTimerLerp(float targetValue) {
    engine::Ref<engine::Slider> bar = _spareTimeProgress;
    if (!bar) co_return;
    const float start = bar->Value();
    float elapsed = 0;
    while (elapsed < 1.0f) {
        co_await engine::NextFrame{};
        // The bar can be destroyed while the routine waits, so it is checked again after each
        // frame.
        if (!bar) co_return;
        // A paused battle holds the bar: frames pass but no time is added.
        if (Frozen()) continue;
        elapsed += engine::Time::DeltaTime();
        // From 0.8 to 0.6, half a second in, this shows 0.7. The cap at 1 keeps a long frame from
        // overshooting the target.
        bar->SetValueWithoutNotify(start + (targetValue - start) * std::min(elapsed, 1.0f));
    }
    bar->SetValueWithoutNotify(targetValue);
    bar->SetInteractable(false);
}

void UIController::RefreshMonsterCount(int monsterCnt) {
    SetText(_monsterCount, std::to_string(monsterCnt) + "/" + std::to_string(ConstValue::MAX_MONSTER_COUNT));
    // The clip starts on reaching WARNING_COUNT and is reset on dropping one below it. Counts
    // above leave it playing, so the caller should report each change of the count.
    if (monsterCnt == WARNING_COUNT) {
        if (_warningAnim) _warningAnim->Play("Warning");
    } else if (monsterCnt == WARNING_COUNT - 1) {
        ResetMonsterWarning();
    }
}

void UIController::ResetMonsterWarning() {
    if (_warningAnim) _warningAnim->Stop();
    if (SceneObject* icon = _monsterIcon.Get()) {
        if (auto* image = icon->GetComponent<engine::Image>()) image->SetColor(_sceneMonsterIconColor);
        engine::Vec3 p = icon->GetTransform().LocalPosition();
        // Just x is put back; y and z keep their present values.
        p.x = _sceneMonsterIconX;
        icon->GetTransform().SetLocalPosition(p);
    }
}

void UIController::ShowBossWarning() {
    // A second warning restarts the time instead of running two routines on the same band.
    StopRoutine(_coBossWarning);
    _coBossWarning = StartRoutine(CoBossWarning());
}

engine::Routine UIController::CoBossWarning() {
    engine::Ref<SceneObject> band = _bossWarning;
    if (!band) co_return;
    band->SetActive(true);
    auto* picture = band->GetComponent<engine::Image>();
    const float alpha = picture ? picture->GetColor().a : 1.0f;
    // Battle time: a frozen battle holds the warning.
    for (float t = 0; t < kBossWarningSeconds;) {
        co_await engine::NextFrame{};
        if (!band) co_return;
        if (Frozen()) continue;
        t += engine::Time::DeltaTime();
        // The factor swings between 1 and 0.5, twice a second, as 12.566371 is 4 pi: at t = 0 the
        // cosine is 1 and gives 1.0, at t = 0.25 it is -1 and gives 0.5.
        if (picture) picture->SetAlpha(alpha * (0.75f + 0.25f * std::cos(t * 12.566371f)));
    }
    if (picture) picture->SetAlpha(alpha);
    band->SetActive(false);
}

// Polls the boss each frame instead of waiting for events, so the panel appears and goes with the
// living boss without anyone having to report it.
void UIController::Update() {
    SceneObject* panel = _bossHp.Get();
    if (!panel) return;
    const GameController* game = GameController::instance.Get();
    const EnemyTank* boss = game ? game->LivingBoss() : nullptr;
    // Switched on a change alone, not set again each frame.
    if (panel->ActiveSelf() != (boss != nullptr)) panel->SetActive(boss != nullptr);
    if (!boss) return;
    const float max = boss->myOriginHP();
    // A last hit can take hit points below zero, which must not show as a negative number or bar.
    const float hp = std::max(0.0f, boss->CurrentHP());
    if (engine::Image* fill = _bossHpFill.Get()) fill->SetFillAmount(max > 0 ? hp / max : 0.0f);
    // Rounded up, so a boss with 0.4 hit points left reads 1 and not 0.
    const auto shownHp = static_cast<std::int64_t>(std::ceil(hp));
    const auto shownMax = static_cast<std::int64_t>(std::ceil(max));
    // The fill above moves each frame, but the text is rebuilt just when one of its two whole
    // numbers changes.
    if (_bossHpTextSet && shownHp == _bossHpShown && shownMax == _bossHpMaxShown) return;
    SetText(_bossHpText, Utils::GetCommaFormat(shownHp) + " / " + Utils::GetCommaFormat(shownMax));
    _bossHpShown = shownHp;
    _bossHpMaxShown = shownMax;
    _bossHpTextSet = true;
}

// To be called when the points change: the total, the lack message and the reinforce overlays all
// depend on them.
void UIController::RefreshSP() {
    RefreshTopUI();
    RefreshBottomUI();
}

void UIController::RefreshTopUI() {
    if (GameController* game = GameController::instance.Get()) SetText(_spareSP, Utils::GetCommaFormat(game->spPoint()));
    RefreshTimeScaleButton();
}

void UIController::RefreshBottomUI() {
    GameController* game = GameController::instance.Get();
    if (game) {
        const std::int64_t fee = game->nextTankFee();
        SetText(_randomTankFee, Utils::GetCommaFormat(fee));
        // Points equal to the fee suffice: with a fee of 30, 29 points show the lack message and
        // 30 do not.
        const bool lack = game->spPoint() < fee;
        if (_goldLackObj) _goldLackObj->SetActive(lack);
        SetButtonSprite(_randomTankButton.Get(), lack ? DisableButtonImageString : EnableRandomButtonImageString);
    }
    // Done even without a GameController, since a button without a tank must still hide itself.
    for (auto& button : _tankReinforceButton)
        if (button) button->RefreshUI();
    RefreshRandomButtonTags();
}

void UIController::RefreshRandomButtonTags() {
    GameController* game = GameController::instance.Get();
    MyTankController* grid = game ? game->tankController() : nullptr;
    const bool full = grid && grid->FreeBlocks().empty();
    // A full grid outranks a free tank, so the two tags are not shown together.
    const bool free = game && game->nextTankFee() == 0 && !full;
    if (_fullTag) _fullTag->SetActive(full);
    if (_freeTag) _freeTag->SetActive(free);
}

void UIController::CreateTank(int tankTableIndex) {
    // Rows are matched by kind, so a kind that is not in the deck changes no count.
    for (auto& count : _tankCountUI)
        if (count && count->tankIndex() == tankTableIndex) count->AddTankCount(true);
    // A placed tank may have filled the last free block, so the tags are worked out again. This
    // reads the grid, which should already hold the tank.
    RefreshRandomButtonTags();
}

void UIController::RemoveTank(int tankTableIndex) {
    for (auto& count : _tankCountUI)
        if (count && count->tankIndex() == tankTableIndex) count->AddTankCount(false);
    RefreshRandomButtonTags();
}

// Null clears the selection and greys the refund button.
void UIController::TankSelected(MyTank* selectedTank) {
    _selectTank = selectedTank;
    SetButtonSprite(_refundButton.Get(), selectedTank ? EnableRefundButtonImageString : DisableButtonImageString);
}

void UIController::OnButtonDown_RandomTank() {
    Del_RandomTank();
    // After the callback, because buying can change the points, the fee and the free blocks.
    RefreshBottomUI();
}

void UIController::OnButtonDown_RecycleTank() {
    MyTank* selected = _selectTank.Get();
    // With nothing selected, or a selected tank that has since been destroyed, the press does
    // nothing.
    if (!selected) return;
    Del_RecycleTank(selected);
    // Clearing the selection keeps a second press from refunding the same tank again.
    TankSelected(nullptr);
}

void UIController::OnButtonDown_Play() {
    if (GameController* game = GameController::instance.Get()) game->PauseGame();
}

void UIController::OnButtonDown_TimeScale() {
    // Toggles between 1 and 2; any other scale, such as 1.5, goes to 2 first.
    engine::Time::SetTimeScale(engine::Time::TimeScale() == 2.0f ? 1.0f : 2.0f);
    RefreshTimeScaleButton();
}

void UIController::RefreshTimeScaleButton() {
    const float scale = engine::Time::TimeScale();
    // Just normal speed has its own picture; every other scale shares the second one.
    SetButtonSprite(_timeScaleButton.Get(), scale == 1.0f ? "common_button_blue_square2" : "common_button_blue_square3");
    SetText(_timeScaleValue, ScaleText(scale));
}

void UIController::OnButtonDown_TankCountPanel() {
    // The old state is kept because the arrow and clip are chosen by it after the flag has
    // flipped.
    const bool wasShown = _bShowtankCountPanel;
    _bShowtankCountPanel = !_bShowtankCountPanel;
    if (SceneObject* arrow = _tankCountPanelButtonImage.Get()) {
        engine::Vec3 e = arrow->GetTransform().LocalEuler();
        // The arrow is turned half round while the panel is open.
        e.y = wasShown ? 0.0f : -180.0f;
        arrow->GetTransform().SetLocalEuler(e);
    }
    if (_tankcountPanelAnim) _tankcountPanelAnim->Play(wasShown ? "TankCountPanelHide" : "TankCountPanelShow");
}

// Passes the request on to the battle; the button that was pressed refreshes itself once this
// returns.
void UIController::OnEvent_ReinforceTank(int tableIndex) { Del_Reinforce(tableIndex); }

void UIController::SetButtonSprite(SceneObject* button, const char* sprite) {
    // A missing button or one without a picture is skipped.
    if (auto* image = On<engine::Image>(button)) image->SetSprite(engine::AtlasSprite{kAtlas, sprite});
}

// These read back what the labels show, not the battle's state, and give an empty text for a
// missing label.
std::string UIController::spText() const { return TextOf(_spareSP); }
std::string UIController::waveText() const { return TextOf(_waveInfoText); }
std::string UIController::randomFeeText() const { return TextOf(_randomTankFee); }
std::string UIController::monsterCountText() const { return TextOf(_monsterCount); }
std::string UIController::timeScaleText() const { return TextOf(_timeScaleValue); }
bool UIController::goldLackShown() const { return _goldLackObj && _goldLackObj->ActiveSelf(); }
bool UIController::freeTagShown() const { return _freeTag && _freeTag->ActiveSelf(); }
// Looks at the parents too, so a band inside a hidden screen does not count as shown, unlike the
// tags, which report their own switch alone.
bool UIController::bossWarningShown() const { return _bossWarning && _bossWarning->ActiveInHierarchy(); }
bool UIController::bossHpShown() const { return _bossHp && _bossHp->ActiveInHierarchy(); }
std::string UIController::bossHpText() const { return TextOf(_bossHpText); }
bool UIController::fullTagShown() const { return _fullTag && _fullTag->ActiveSelf(); }
bool UIController::warningPlaying() const { return _warningAnim && _warningAnim->IsPlaying(); }

std::string UIController::randomButtonSprite() const {
    auto* image = On<engine::Image>(_randomTankButton.Get());
    return image ? image->SpriteName() : std::string();
}

std::string UIController::refundButtonSprite() const {
    auto* image = On<engine::Image>(_refundButton.Get());
    return image ? image->SpriteName() : std::string();
}
