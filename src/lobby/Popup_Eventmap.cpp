/*
 * Turns a period text from the server into the state of a popup: open or closed, a tag, a duration
 * line and which start control shows. UI_TimeCheck computes all of it, called from InitUI, from
 * OpenPopup and from CoReCheck, the routine it schedules itself. The result is kept in _isUIOpen,
 * which the start and reward buttons test when pressed.
 */
#include "lobby/Popup_Eventmap.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/EventPeriod.h"
#include "lobby/WorldMapController.h"
#include "online/LoginController.h"
#include "player/SaveData.h"
#include "shell/MainController.h"
#include "shell/SceneController.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

namespace {

void OpenAbove(E_POPUP kind) {
    PopupController* popups = PopupController::instance.Get();
    if (!popups) return;
    popups->ChanageBlockLastSibling(nullptr);
    if (PopupBase* p = popups->GetPopupBase(kind)) p->OpenPopup();
}

}  // namespace

void Popup_Eventmap::InitUI() {
    // The buttons are bound on the first call only; the period check and the title picture below
    // run on each call.
    if (!_isInit) {
        _isInit = true;
        if (gameStart) gameStart->InitButton([this] { OnButtonDown_GameStart(); });
        if (button_leaderboard) button_leaderboard->InitButton([] { OpenAbove(E_POPUP::Ranking); });
        if (button_reward)
            button_reward->InitButton([this] {
                if (_isUIOpen) OpenAbove(E_POPUP::EventReward);
            });
    }
    UI_TimeCheck();
    if (image_EventmapText)
        image_EventmapText->SetSprite(sprite_EventmapText[Utils::GetLanguageKey() == E_LanguageKey::eKor ? 0 : 1]);
}

void Popup_Eventmap::OpenPopup() {
    PopupBase::OpenPopup();
    UI_TimeCheck();
}

void Popup_Eventmap::OnDisable() { StopRoutine(_coCheck); }

void Popup_Eventmap::UI_TimeCheck() {
    _isUIOpen = true;
    std::string tag = Utils::GetLocalizeValue(E_LocalizeKey::eventend);
    std::string duration;
    // Drops the wait left by an earlier call, so that at most one re-check is pending.
    StopRoutine(_coCheck);
    const std::string flag = LoginController::GetNoticeFlagValue(ConstValue::NOTICE_FLAG::EVENT_MAP_DURATION);
    const std::int64_t now = Utils::GetServerTime();
    std::optional<EventPeriod> period;
    // The checked reading has logged and dropped a content that is not a period.
    if (flag != ConstValue::NOTICE_VALUE_NULL) period = EventPeriod::Parse(flag, EventPeriod::YearOf(now));
    // With the flag absent or unreadable the popup counts as closed, with the eventend tag and an
    // empty duration.
    if (!period) {
        _isUIOpen = false;
    } else {
        const std::int64_t toStart = period->startTicks - now;
        const std::int64_t toEnd = period->endTicks - now;
        if (std::optional<double> wait = EventPeriod::NextCheckSeconds(toStart, toEnd))
            if (Owner().ActiveInHierarchy()) _coCheck = StartRoutine(CoReCheck(*wait));
        // The start instant itself is still closed and the end instant still open: with start 1000
        // and end 2000, now = 1000 gives toStart 0 and comingsoon, 1001 to 2000 is open, and 2001
        // gives toEnd -1 and keeps eventend.
        if (toStart >= 0) {
            _isUIOpen = false;
            tag = Utils::GetLocalizeValue(E_LocalizeKey::comingsoon);
        } else if (toEnd < 0) {
            _isUIOpen = false;
        } else {
            tag.clear();
        }
        const EventPeriod::Date& s = period->start;
        const EventPeriod::Date& e = period->end;
        duration = TextFormat::Fill(Utils::GetLocalizeValue(E_LocalizeKey::eventduration),
                                    {s.month, s.day, s.hour, s.minute, e.month, e.day, e.hour, e.minute});
    }
    if (text_EventTag) text_EventTag->SetText(tag);
    if (text_EventDuration) text_EventDuration->SetText(duration);
    if (gameStart) gameStart->Owner().SetActive(_isUIOpen);
    if (disableGameStartButton) disableGameStartButton->SetActive(!_isUIOpen);
}

engine::Routine Popup_Eventmap::CoReCheck(double seconds) {
    co_await engine::RealSeconds{seconds};
    // The id is cleared first, since UI_TimeCheck stops whatever _coCheck names and would
    // otherwise be stopping the routine it runs in.
    _coCheck = {};
    UI_TimeCheck();
}

void Popup_Eventmap::OnButtonDown_GameStart() {
    if (!_isUIOpen || !WorldMapController::CheckDeck()) return;
    // The Ref is tested in the callback in case the popup is gone by then; the deck, chapter and
    // event flag are set before MoveScene leaves the lobby.
    engine::Ref<Popup_Eventmap> self(this);
    Utils::MoveToGame({}, [self] {
        if (self) self->ClosePopup(false, {}, false);
        MainController* main = MainController::instance.Get();
        if (main && SaveData::invenData) main->selectedDeck = SaveData::invenData->selectDeck;
        if (main) main->curChapterIndex = ConstValue::EVENTMAP_INDEX;
        SceneController::Instance()->isEventMapPlay = true;
        SceneController::Instance()->MoveScene(ConstValue::SCENENAME::MainScene);
    });
}
