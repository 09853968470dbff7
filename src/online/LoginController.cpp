/*
 * Carries a player from service start to loaded records, and gives the lower layers their way to
 * the back-end. Start opens the service through the route part; after login SetDuplicateConnect
 * starts the connection watch and the notice step, which leads to CoReqUserInfo. That looks up the
 * nickname and loads the records, then either asks for a name or goes on to the scores, both
 * ending in StateCallback(blockOff). Failures meet in error_state, which ShowErrorPopup reads and
 * empties. bDontSaveData stops the loading steps between awaits and the save on quitting.
 */
#include "online/LoginController.h"

#include <nlohmann/json.hpp>

#include "backend/BackendService.h"
#include "core/RequestHost.h"
#include "core/UtilsLog.h"
#include "data/LocalisedText.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/BackendAsk.h"
#include "online/BestResults.h"
#include "online/NoticeFlags.h"
#include "online/QuillbayLink.h"
#include "online/RecordTables.h"
#include "online/SignInNotices.h"
#include "online/SignInRoutes.h"
#include "online/WaveRewardRecords.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/UtilsProgress.h"
#include "ui/PopupController.h"
#include "ui/Popup_Common.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using engine::Engine;

// Each part receives this object while it is still being built. The plain data members are ready
// by then, but a part made earlier would find the pointers to later parts still null, so part
// constructors must not call across to one another.
LoginController::LoginController()
    : records_(std::make_unique<RecordTables>(*this)),
      notices_(std::make_unique<SignInNotices>(*this)),
      best_(std::make_unique<BestResults>(*this)),
      rewards_(std::make_unique<WaveRewardRecords>(*this)),
      quillbay_(std::make_unique<QuillbayLink>(*this)),
      routes_(std::make_unique<SignInRoutes>(*this)) {}

// Defined here because the header only forward-declares the parts, and unique_ptr needs their
// complete types to delete them.
LoginController::~LoginController() = default;

void LoginController::Awake() {
    instance = this;
    RequestHost::instance = this;
    Engine::Current().MarkSurvive(Owner());
    // The lower layers call back through the three registrations from here on. OnDestroy withdraws
    // them, so a service added here needs its counterpart there.
    SaveData::SetRecordService(this);
    Utils::SetChapterProgressService(this);
    ServerClock::Shared().SetTimeSource(this);
}

// Answers exactly as a failed request would when the back-end is not ready, so the caller gets a
// reply either way. A successful reply without "utcTime" still answers true, with an empty text.
void LoginController::FetchServerTime(TimeAnswer answer) {
    if (!backend || !backend->IsInitialized()) {
        answer(false, "");
        return;
    }
    // The lambda holds its own copy of the answer, since the reply may come after this call has
    // returned.
    backend->GetServerTime([answer](const BackendResult& r) {
        answer(r.IsSuccess(), r.IsSuccess() ? r.Body().value("utcTime", std::string{}) : std::string{});
    });
}

void LoginController::Start() {
    Utils::SetShown(enterButton, false);
    if (confirmButton) {
        confirmButton->Owner().SetActive(false);
        // The listener holds a checked Ref instead of a bare this, so a press that comes after the
        // component is gone does nothing.
        engine::Ref<LoginController> self(this);
        confirmButton->onClick.AddListener([self] {
            if (self) self->StartRoutine(self->Req_Nickname());
        });
    }
    SetSubText("");
    // Must be cleared before the sign-in begins: left true, it would make the loading steps return
    // early and the quit skip its save.
    bDontSaveData = false;
    TryBackendInit();
}

void LoginController::OnDestroy() {
    // Only the current instance may withdraw the services. An older one destroyed after a newer
    // one has registered would otherwise cut the newer one off.
    if (instance.Get() != this) return;
    if (_watching && backend) backend->WatchSecondConnection(_gameindate, {});
    SaveData::SetRecordService(nullptr);
    Utils::SetChapterProgressService(nullptr);
    ServerClock::Shared().SetTimeSource(nullptr);
}

// ---- sign-in ----

std::string LoginController::UserIdOf(std::string_view inDate) {
    // Filters characters without parsing a date: an empty text gives an empty id, and an id
    // already converted comes through unchanged.
    std::string id;
    for (char c : inDate)
        if (c != '-' && c != ':' && c != '.') id += c;
    return id;
}

void LoginController::ShowBlock(bool bShow) { Utils::SetShown(block, bShow); }

void LoginController::SetSubText(const std::string& text) {
    if (_subText) _subText->SetText(text);
}

void LoginController::ShowPanel(bool shown) { Utils::SetShown(_IOSPanel, shown); }

std::string LoginController::NicknameInput() const {
    // A missing field and an empty one both give an empty text, so Req_Nickname tests the field
    // itself before it falls back to the unattended name.
    return _inputField_GuestNickname ? _inputField_GuestNickname->GetText() : std::string();
}

void LoginController::ShowMessage(const std::string& title, const std::string& text, Action confirm, Action close) {
    if (unattended) {
        // Nobody will press the dialog: the command reports its text and stops.
        lastFailure_ = title + " : " + text;
        Utils::LogError("sign-in: " + lastFailure_);
    }
    PopupController* popups = PopupController::instance.Get();
    Popup_Common* popup = popups ? popups->GetPopup<Popup_Common>(E_POPUP::Common) : nullptr;
    // Without a dialog the title goes to the log and neither action runs.
    if (!popup) {
        Utils::LogError("sign-in: no dialog to show \"" + title + "\"");
        return;
    }
    popup->OpenPopup();
    popup->PopupInit(Popup_Common::eCommonPopupType::Yes, title, text, std::move(confirm), std::move(close));
}

void LoginController::TryBackendInit() { routes_->TryBackendInit(); }

engine::Routine LoginController::CoBackendPlatformType() { return routes_->CoBackendPlatformType(); }

engine::Routine LoginController::GetLoginBackendToken() { return routes_->GetLoginBackendToken(); }

void LoginController::TryJoinCustom() { routes_->TryJoinCustom(); }

void LoginController::TryLoginCustom() { routes_->TryLoginCustom(); }

// The texts travel by value and are moved on, because the routine can resume after the caller's
// own strings are gone.
engine::Routine LoginController::CoJoinCustom(std::string inID, std::string inPW) {
    return routes_->CoJoinCustom(std::move(inID), std::move(inPW));
}

engine::Routine LoginController::CoLoginCustom(std::string inID, std::string inPW) {
    return routes_->CoLoginCustom(std::move(inID), std::move(inPW));
}

void LoginController::TryGuestLogin() { routes_->TryGuestLogin(); }

engine::Routine LoginController::BackendGuestLogin() { return routes_->BackendGuestLogin(); }

void LoginController::DeleteUser() { routes_->DeleteUser(); }

// Needs a back-end already set. It may run again in one session: the callback is handed over anew
// and the notice step restarts, while _watching keeps a second polling loop from starting beside
// the first.
void LoginController::SetDuplicateConnect() {
    engine::Ref<LoginController> self(this);
    backend->WatchSecondConnection(_gameindate, [self](bool other) {
        if (other && self) self->CheckAccessToken();
    });
    if (!_watching) {
        _watching = true;
        StartRoutine(CoWatchConnection());
    }
    // The sign-in goes on from here; the watch runs beside it and does not hold it up.
    StartRoutine(CoGetNoticeInfo());
}

engine::Routine LoginController::CoWatchConnection() {
    // The embedded service learns of another program's sign-in only when asked.
    while (backend) {
        co_await engine::RealSeconds{1.0};
        backend->Poll();
    }
}

void LoginController::CheckAccessToken() {
    engine::Ref<LoginController> self(this);
    backend->IsAccessTokenAlive([self](const BackendResult& alive) {
        // A living token ends the check silently; any unsuccessful answer is treated as the loss
        // of the connection.
        if (alive.IsSuccess() || !self) return;
        // The records belong to the newer connection now: nothing is saved on the way out.
        self->bDontSaveData = true;
        auto quit = [] { Engine::Current().App().Quit(); };
        // The same action serves confirming and closing, so dismissing the dialog cannot lead back
        // into the game.
        self->ShowMessage(LocalisedText::Of(E_LocalizeKey::LoginWarning_title), LocalisedText::Of(E_LocalizeKey::LoginWarning_contents), quit,
                          quit);
    });
}

// Decides between a named and an unnamed account. CheckNickname reports through the callback into
// the shared state, which stays at none if it failed before calling back. Each later await is
// followed by a test for failure, because the awaited routines show their own errors and simply
// return.
engine::Routine LoginController::CoReqUserInfo() {
    auto state = std::make_shared<State>(State::none);
    std::function<void(State)> found = [state](State s) { *state = s; };
    co_await CheckNickname(std::move(found));
    if (*state == State::none) co_return;  // the failure is on the screen
    if (*state == State::nicknameOn) {
        // An account made before nicknames existed keeps the records it has.
        auto rows = BackendAsk::NewAnswer();
        co_await BackendAsk::Ask(*this, rows, [](BackendService& b, BackendCallback done) {
            b.GetMyRows(std::string(TableNameOf(DATA_TYPE::E_BASE)), 1, std::move(done));
        });
        if (!error_state.empty()) {
            ShowErrorPopup(false);
            co_return;
        }
        // One row of the base table is proof enough of held records. With a row the flag is true
        // and the records survive the naming step; with none it is false, and StateCallback and
        // Req_Nickname start from fresh data.
        _keepHeldRecords = !rows->result->Rows().empty();
    }
    SaveData::InitData();
    co_await SaveData::GetUserData();
    // A failure that has already set bDontSaveData was reported elsewhere, so this test avoids a
    // second dialog. Otherwise ShowErrorPopup(false) sets the flag itself, and the check below
    // then leaves the routine.
    if (!SaveData::LoadFailure().empty() && !bDontSaveData) {
        PacketFail(SaveData::LoadFailure(), "500");
        ShowErrorPopup(false);
    }
    if (bDontSaveData) co_return;
    // The sign-in pauses here until a name is given; Req_Nickname carries it to the end.
    if (*state == State::nicknameOn) {
        StateCallback(State::nicknameOn);
        co_return;
    }
    if (confirmButton) confirmButton->Owner().SetActive(false);
    Utils::SetShown(nicknameblock, false);
    co_await GetChapterBestWave();
    if (bDontSaveData) co_return;
    StateCallback(State::getscore);
}

// Calls back only after a successful read. No row, or a row without a "nickname" text, gives
// nicknameOn; a row with one fills _nickName and gives getscore.
engine::Routine LoginController::CheckNickname(std::function<void(State)> endCallback) {
    auto answer = BackendAsk::NewAnswer();
    co_await BackendAsk::Ask(*this, answer, [](BackendService& b, BackendCallback done) { b.GetMyRows("nickname", 1, std::move(done)); });
    // An empty error_state is the sign of success after an Ask. ShowErrorPopup empties it again,
    // so a later request does not mistake this failure for its own.
    if (!error_state.empty()) {
        ShowErrorPopup(false);
        co_return;
    }
    State state = State::nicknameOn;
    for (const BackendRow& row : answer->result->Rows()) {
        if (auto inDate = row.Text("inDate")) _nickindate = UserIdOf(*inDate);
        if (auto nickname = row.Text("nickname")) {
            _nickName = *nickname;
            state = State::getscore;
        }
    }
    if (endCallback) endCallback(state);
}

// Performs the screen changes of a step and starts the next one. nicknameOn waits for
// Req_Nickname, getscore runs CoGetScore, which ends in blockOff, and blockOff completes the
// sign-in.
void LoginController::StateCallback(State state) {
    switch (state) {
        case State::nicknameOn:
            ShowBlock(false);
            if (!_keepHeldRecords) SaveData::DeleteLocalData();
            // A missing notice reads as "null", so any other content opens the deletion notice.
            // This relies on the notice list having been read earlier in the sign-in.
            if (GetNoticeFlagValue(ConstValue::NOTICE_FLAG::USER_DATA_DELETE) != ConstValue::NOTICE_VALUE_NULL)
                if (PopupController* popups = PopupController::instance.Get())
                    if (PopupBase* notice = popups->GetPopupBase(E_POPUP::DeleteNotice)) notice->OpenPopup();
            if (_inputField_GuestNickname) _inputField_GuestNickname->Owner().SetActive(true);
            if (confirmButton) confirmButton->Owner().SetActive(true);
            Utils::SetShown(nicknameblock, true);
            if (unattended) {
                // The name is put into the field because Req_Nickname reads it from there; without
                // a field, that routine uses the same constant directly.
                if (_inputField_GuestNickname) _inputField_GuestNickname->SetText(kUnattendedNickname);
                StartRoutine(Req_Nickname());
            }
            break;
        case State::getscore:
            StartRoutine(CoGetScore());
            break;
        case State::blockOff:
            if (SaveData::baseData) SaveData::baseData->SetNickname(_nickName);
            if (_inputField_GuestNickname) _inputField_GuestNickname->Owner().SetActive(false);
            Utils::SetShown(enterButton, true);
            Utils::SetShown(nicknameblock, false);
            ShowBlock(false);
            // Started, not awaited: IsSignedIn can already be true while the server time is still
            // on its way.
            StartRoutine(ServerClock::Shared().Fetch());
            _signedIn = true;
            Utils::Log("LoginController: signed in and records loaded");
            break;
        case State::none:
            break;
    }
}

// Each load is followed by the flag test, so a failure that forbids saving also keeps blockOff
// from declaring the player signed in.
engine::Routine LoginController::CoGetScore() {
    co_await GetTopScore();
    if (bDontSaveData) co_return;
    co_await CoLoadChapterWaveReward();
    if (bDontSaveData) co_return;
    StateCallback(State::blockOff);
}

engine::Routine LoginController::Req_Nickname() {
    // A second press of the button while the first request is awaited must not insert another
    // nickname row.
    if (_nicknameRunning) co_return;
    std::string nickname = NicknameInput();
    if (nickname.empty() && unattended && !_inputField_GuestNickname) nickname = kUnattendedNickname;
    if (nickname.empty()) {
        SetSubText("Insert Nickname");
        co_return;
    }
    // Set only after the empty-name check, so a player who pressed too early can type a name and
    // press again.
    _nicknameRunning = true;
    auto answer = BackendAsk::NewAnswer();
    backend->Insert("nickname", BackendParam().Add("nickname", nickname), BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    if (answer->result->IsSuccess()) {
        _nickName = nickname;
        // Converted the same way as in CheckNickname, so the id is the same whether the row was
        // just inserted or read at a later sign-in.
        if (!answer->result->GetInDate().empty()) _nickindate = UserIdOf(answer->result->GetInDate());
    } else {
        Utils::LogError("nickname: " + answer->result->Message() + " : " + answer->result->StatusCode());
        SetSubText("로그인을 다시 시도해주세요.");
    }
    // A new account saves freshly initialised records; an account that held records saves those
    // CoReqUserInfo has loaded.
    if (!_keepHeldRecords) SaveData::InitData();
    co_await SaveData::Save_AllData();
    if (_keepHeldRecords) {
        // A returning player's bests and taken wave rewards are on the server: without them a
        // later best or claim would rewrite those rows from an empty list.
        co_await GetChapterBestWave();
        if (bDontSaveData) co_return;
        // Awaited directly, because StateCallback(getscore) would start it as a separate routine
        // and the code below would run before the scores had arrived.
        co_await CoGetScore();  // ends in blockOff
        if (bDontSaveData) co_return;
    } else {
        StateCallback(State::blockOff);
    }
    if (_inputField_GuestNickname) _inputField_GuestNickname->Owner().SetActive(false);
    if (confirmButton) confirmButton->Owner().SetActive(false);
    ShowBlock(false);
    SetSubText("");
    _nicknameRunning = false;
}

// ---- record tables ----

engine::Routine LoginController::ReqSaveData(DATA_TYPE dataType, std::string data, std::function<void(bool)> done) {
    return records_->ReqSaveData(dataType, std::move(data), std::move(done));
}

engine::Routine LoginController::ReqSaveRecords(std::vector<RecordText> records, std::function<void(bool)> done) {
    return records_->ReqSaveRecords(std::move(records), std::move(done));
}

engine::Routine LoginController::CoReqLoadData(DATA_TYPE dataType, std::function<void(const std::string&)> endCallback,
                                               bool rebuildRecord) {
    return records_->CoReqLoadData(dataType, std::move(endCallback), rebuildRecord);
}

engine::Routine LoginController::CoReqLoadRecords(DATA_TYPE dataType, int limit,
                                                  std::function<void(const std::vector<std::string>&)> endCallback) {
    return records_->CoReqLoadRecords(dataType, limit, std::move(endCallback));
}

engine::Routine LoginController::InsertNewTableData(std::string tableName, BackendParam pa, Action sucCallback,
                                                    Action failCallback) {
    return records_->InsertNewTableData(std::move(tableName), std::move(pa), std::move(sucCallback),
                                        std::move(failCallback));
}

engine::Routine LoginController::ReqUpdateMyData(std::string tableName, BackendParam pa, Action sucCallback,
                                                 Action failCallback, bool bDontAppQuit, bool bDeleteAndInsert) {
    return records_->ReqUpdateMyData(std::move(tableName), std::move(pa), std::move(sucCallback),
                                     std::move(failCallback), bDontAppQuit, bDeleteAndInsert);
}

engine::Routine LoginController::ReqFinish(std::string tableName, BackendParam pa,
                                           std::optional<BackendResult> reqCallback, Action sucCallback,
                                           Action failCallback, bool bDontAppQuit) {
    return records_->ReqFinish(std::move(tableName), std::move(pa), std::move(reqCallback), std::move(sucCallback),
                               std::move(failCallback), bDontAppQuit);
}

// ---- the common failure path ----

void LoginController::PacketFail(const std::string& errorMsg, const std::string& statusCode) {
    // Only notes the failure and shows nothing; the caller goes on to ShowErrorPopup. A second
    // call before that replaces the first text.
    error_state = errorMsg + "_" + statusCode;
}

void LoginController::ShowErrorPopup(bool bDontAppQuit) {
    // Split at the last "_": a status code never holds one, while a text (a file name) may.
    const std::size_t split = error_state.rfind('_');
    // For example, "save_01.dat_500" splits into "save_01.dat" and "500". Without any "_", the
    // whole text becomes the message and the status stays empty.
    const std::string message = error_state.substr(0, split);
    const std::string status = split == std::string::npos ? std::string{} : error_state.substr(split + 1);
    bEnd_UpdateMyData = false;
    // Emptied only after both halves are copied out, as other steps take a non-empty error_state
    // for a new failure. lastFailure_ keeps the text for later reports.
    error_state.clear();
    lastFailure_ = message + " : " + status;
    Utils::LogError(lastFailure_);
    // The game quits from here without saving; closing the window before confirming must not save
    // the records either, since they may not be the player's.
    if (!bDontAppQuit) bDontSaveData = true;

    PopupController* popups = PopupController::instance.Get();
    Popup_Common* popup = popups ? popups->GetPopup<Popup_Common>(E_POPUP::Common) : nullptr;
    // With bDontAppQuit true, confirming merely lifts the block and the game continues; with false
    // it quits as well.
    Action confirm = [this, bDontAppQuit] {
        if (!bDontAppQuit) {
            bDontSaveData = true;
            Engine::Current().App().Quit();
        }
        Utils::SetShown(block, false);
    };
    if (!popup) {
        Utils::LogError("ShowErrorPopup: no dialog to show the failure");
        return;
    }
    popup->OpenPopup();
    // This status gets the same localised login warning as CheckAccessToken; other statuses show
    // the raw message and code.
    if (status == "401")
        popup->PopupInit(Popup_Common::eCommonPopupType::Yes, LocalisedText::Of(E_LocalizeKey::LoginWarning_title),
                         LocalisedText::Of(E_LocalizeKey::LoginWarning_contents), confirm);
    else
        popup->PopupInit(Popup_Common::eCommonPopupType::Yes, "Error", message + " : " + status, confirm);
}

// ---- notices ----

std::string LoginController::GetNoticeFlagValue(ConstValue::NOTICE_FLAG flag) {
    return GetNoticeFlagValue(ConstValue::ToString(flag));
}

std::string LoginController::GetNoticeFlagValue(std::string_view title) {
    // Works without an instance, since the notice map is static and shared.
    return NoticeFlags::Read(dic_noticeFlag, title);
}

engine::Routine LoginController::TryGetNoticeList() { return notices_->TryGetNoticeList(); }

engine::Routine LoginController::CoGetNoticeInfo() { return notices_->CoGetNoticeInfo(); }

std::string LoginController::StorePageAddress(const std::string& platform) {
    return SignInNotices::StorePageAddress(platform);
}

// ---- best results ----

engine::Routine LoginController::GetChapterBestWave() { return best_->GetChapterBestWave(); }

engine::Routine LoginController::ReqUpdateChapterBestScore(int inChapter, int inWave, int inScore) {
    return best_->ReqUpdateChapterBestScore(inChapter, inWave, inScore);
}

engine::Routine LoginController::ReqUpdateEventBestScore(double score) { return best_->ReqUpdateEventBestScore(score); }

engine::Routine LoginController::GetTopScore() { return best_->GetTopScore(); }

// Lets a caller that is not a routine ask for the ranking: the work runs on this component and the
// result arrives through the callback.
void LoginController::UpdateRanking(RankingCallback endCallback) { StartRoutine(SetRankingList(std::move(endCallback))); }

engine::Routine LoginController::SetRankingList(RankingCallback endCallback) {
    return best_->SetRankingList(std::move(endCallback));
}

// ---- wave rewards ----

engine::Routine LoginController::CoLoadChapterWaveReward(Action endCallback) {
    return rewards_->CoLoadChapterWaveReward(std::move(endCallback));
}

engine::Routine LoginController::CoSaveChapterWaveReward(int chapter, int wave, std::function<void(bool)> endCallback) {
    return rewards_->CoSaveChapterWaveReward(chapter, wave, std::move(endCallback));
}

// ---- quitting ----

void LoginController::OnApplicationQuit() {
    if (bDontSaveData) return;
    // Raised before the routine starts, since CoQuitSave lowers it at its end. In the other order,
    // a save that finished at once would leave it true.
    _quitSaving = true;
    StartRoutine(CoQuitSave());
}

engine::Routine LoginController::CoQuitSave() {
    // The save may take several steps, so whoever closes the game has to keep routines running
    // until IsQuitSaving turns false.
    co_await SaveData::Save_AllData();
    _quitSaving = false;
}

// ---- Quillbay ----

std::optional<std::vector<std::string>> LoginController::SplitQuillbayInfo(const std::string& stored) {
    return QuillbayLink::SplitQuillbayInfo(stored);
}

engine::Routine LoginController::CheckQuillbayLogin() { return quillbay_->CheckQuillbayLogin(); }

void LoginController::QuillbayLogin(std::string quillbayInfo, Action endCallback) {
    quillbay_->QuillbayLogin(std::move(quillbayInfo), std::move(endCallback));
}

engine::Routine LoginController::CoSendQuillBayUserClearInfo(int chaperindex) {
    return quillbay_->CoSendQuillBayUserClearInfo(chaperindex);
}

engine::Routine LoginController::SendAllClearChapterEventInfo(Action callback) {
    return quillbay_->SendAllClearChapterEventInfo(std::move(callback));
}
