/*
 * Runs the lobby's chapter map: which page is shown, whether it can be started, and whether a
 * reward is waiting. A page change from the scroll leads to ChapterChanged, which swaps the start
 * button for its disabled form, and to the chapter info of the lobby UI. Starting a game checks
 * the deck, then the page, and only then moves to the game with the page as the chapter index. The
 * last chapter played is stored on the way out and read back by Init.
 */
#include "lobby/WorldMapController.h"

#include <algorithm>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "lobby/WorldUIController.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "shell/MainController.h"
#include "shell/SceneController.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Popup_Warning.h"
#include "ui/Scroll.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

void WorldMapController::Awake() {
    instance = this;
    Init();
}

void WorldMapController::InitCache() { instance = this; }

void WorldMapController::Init() {
    BaseController::Init();
    if (Scroll* scroll = _worldScroll.Get()) {
        engine::Ref<WorldMapController> self(this);
        // The scroll keeps this callback, so the controller is tested before use.
        scroll->delegate_CurPageChanged = [self] {
            if (!self) return;
            self->ChapterChanged();
            if (WorldUIController* ui = WorldUIController::instance.Get()) ui->UpdateChapterInfo(self->CurrentPage());
        };
        const int last = PlayerPrefsData::GetIntData(ePlayerPrefsData::LastPlay_Chapter, 0);
        // The stored page is used only if the scroll has it: with 5 pages, 0 to 4 are accepted and
        // anything else leaves the scroll where it is.
        if (last >= 0 && last < scroll->PageCount()) scroll->SetPage(last);
    }
    Utils::SetShown(gameStart ? &gameStart->Owner() : nullptr, true);
    Utils::SetShown(disableGameStartButton.Get(), false);
    if (Button_Prev) Button_Prev->InitButton([this] { Turn(false); });
    if (Button_Next) Button_Next->InitButton([this] { Turn(true); });
    if (Button_Reward)
        Button_Reward->InitButton([this] {
            PopupController* popups = PopupController::instance.Get();
            if (!popups) return;
            popups->ChanageBlockLastSibling(nullptr);
            PopupBase* popup = popups->GetPopupBase(E_POPUP::StageReward);
            if (!popup) return;
            popup->OpenPopup();
            // Popup_StageReward resets this reference when it closes, and shows again the two bars
            // hidden below.
            stageReward = popup;
            if (WorldUIController* ui = WorldUIController::instance.Get()) {
                ui->PlaceInFront();
                if (ui->goBottomUI) ui->goBottomUI->SetActive(false);
                if (ui->goSubUI) ui->goSubUI->SetActive(false);
            }
        });
    if (gameStart) gameStart->InitButton([this] { OnButtonDown_GameStart(); });
    ButtonUnLock();
    UpdateNewIcon();
    // A locked page shown at start-up (the last played one after a reset) gets its greyed start.
    ChapterChanged();
}

int WorldMapController::CurrentPage() const { return _worldScroll ? _worldScroll->curPage : 0; }

// Polls the scroll, so the arrows follow any page change whatever caused it.
void WorldMapController::Update() {
    Scroll* scroll = _worldScroll.Get();
    if (!scroll) return;
    Utils::SetShown(Button_Prev ? &Button_Prev->Owner() : nullptr, scroll->curPage > 0);
    Utils::SetShown(Button_Next ? &Button_Next->Owner() : nullptr, scroll->isNextButtonOn());
}

// Ignores presses until CoUnlock has waited a second after the last accepted turn.
void WorldMapController::Turn(bool next) {
    if (_isButtonLock || !_worldScroll) return;
    _isButtonLock = true;
    if (next)
        _worldScroll->NextPage();
    else
        _worldScroll->PrevPage();
    // ButtonUnLock may have cleared the lock before the earlier timer ended; that timer must not
    // release the lock just taken.
    StopRoutine(_coUnlock);
    _coUnlock = StartRoutine(CoUnlock());
}

engine::Routine WorldMapController::CoUnlock() {
    co_await engine::Seconds{1.0f};
    ButtonUnLock();
}

void WorldMapController::ButtonUnLock() { _isButtonLock = false; }

// Page 0 is open from the start and a later one once the chapter before it is cleared, so page 2
// needs chapter 1. Negative pages are closed.
bool WorldMapController::PageOpen(int page) { return page == 0 || (page > 0 && Utils::GetChapterCleared(page - 1)); }

// Shows exactly one of the two start objects, so they never overlap or both vanish.
void WorldMapController::ChapterChanged() {
    const bool open = PageOpen(CurrentPage());
    Utils::SetShown(gameStart ? &gameStart->Owner() : nullptr, open);
    Utils::SetShown(disableGameStartButton.Get(), !open);
}

void WorldMapController::UpdateNewIcon() {
    // Hidden first, so the icon goes away by itself once the loop finds nothing left to claim.
    Utils::SetShown(goNewIcon.Get(), false);
    TableController* tables = TableController::instance.Get();
    if (!tables || !tables->dataTable) return;
    const auto& rewards = tables->dataTable->dic_ChapterRewardData;
    for (int key = 0; key < static_cast<int>(rewards.size()); ++key) {
        const ChapterRewardData* r = rewards.Find(key);
        if (!r) continue;
        const std::vector<int>* taken = SaveData::dic_chapterClearedReward.Find(r->Chapter);
        const bool claimed = taken && std::find(taken->begin(), taken->end(), r->Wave) != taken->end();
        if (claimed) continue;
        // One reward that is reached but not claimed is enough. With wave 10 taken and wave 20
        // not, a last wave of 20 in that chapter shows the icon, while 19 does not unless the
        // chapter is cleared.
        if (Utils::GetChapterCleared(r->Chapter) || Utils::GetChapterClearedLastWave(r->Chapter) >= r->Wave) {
            Utils::SetShown(goNewIcon.Get(), true);
            return;
        }
    }
}

// Tells whether the selected deck is large enough to start, and puts up the warning itself when it
// is not, so callers only need to stop. Missing inventory data or a missing deck counts as too
// small.
bool WorldMapController::CheckDeck() {
    const InvenData* inven = SaveData::invenData.get();
    const std::vector<int>* deck = inven ? inven->decklist.Find(inven->selectDeck) : nullptr;
    if (deck && static_cast<int>(deck->size()) >= ConstValue::GAMESTART_DECK_LIMIT) return true;
    if (PopupController* popups = PopupController::instance.Get()) {
        popups->ChanageBlockLastSibling(nullptr);
        if (auto* warning = popups->GetPopup<Popup_Warning>(E_POPUP::Warning)) {
            warning->OpenPopup();
            warning->ShowMsg(Utils::GetLocalizeValue(E_LocalizeKey::LackDeckTank), {}, 1.0f);
        }
    }
    return false;
}

void WorldMapController::OnButtonDown_GameStart() {
    // The deck comes before the page check, so a short deck brings up its warning even on a locked
    // page.
    if (!CheckDeck()) return;
    const int page = CurrentPage();
    // The fourth chapter's page has always been startable on its own.
    if (page > 0 && !Utils::GetChapterCleared(page - 1) && page != 3) {
        Utils::Log("WorldMapController: chapter page " + std::to_string(page) + " is locked");
        return;
    }
    // The page is captured by value, so the chapter started is the one shown at the press, even if
    // the map turns before the callback runs.
    engine::Ref<WorldMapController> self(this);
    Utils::MoveToGame({}, [self, page] {
        if (MainController* main = MainController::instance.Get(); main && SaveData::invenData)
            main->selectedDeck = SaveData::invenData->selectDeck;
        // Entering the stage needs this controller, while the deck choice above is handed over
        // without it.
        if (self) self->IntoStage(page);
    });
}

void WorldMapController::IntoStage(int chapterNum) {
    // Stored before the move, so the chapter index is already in place when the scene change
    // begins.
    if (MainController* main = MainController::instance.Get()) main->curChapterIndex = chapterNum;
    SceneController::Instance()->MoveScene(ConstValue::SCENENAME::MainScene);
    // Init reads this value to bring the map back to the same page.
    PlayerPrefsData::SetIntData(ePlayerPrefsData::LastPlay_Chapter, chapterNum);
}
