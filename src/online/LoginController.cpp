#include "online/LoginController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/GameConfig.h"
#include "core/RequestHost.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Application.h"
#include "engine/CredentialStore.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "online/BackendAsk.h"
#include "online/BestResults.h"
#include "online/IAPController.h"
#include "online/LocalisedText.h"
#include "online/SignInCredentials.h"
#include "backend/BackendService.h"
#include "online/QuillbayLink.h"
#include "online/RecordTables.h"
#include "online/SignInNotices.h"
#include "online/WaveRewardRecords.h"
#include "online/BestScoreText.h"
#include "online/NoticeFlags.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/UtilsProgress.h"
#include "shell/SceneController.h"
#include "ui/PopupController.h"
#include "ui/Popup_Common.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using engine::Engine;

namespace {

SignInCredentials Stored() { return SignInCredentials(Engine::Current().Settings(), Engine::Current().Credentials()); }

void KeepLogin(const std::string& id, const std::string& password) {
    if (!Stored().Store({id, password}))
        Utils::LogError("sign-in: the id and password could not be stored; the next start asks for them again");
}

}  // namespace

LoginController::LoginController()
    : records_(std::make_unique<RecordTables>(*this)), notices_(std::make_unique<SignInNotices>(*this)),
      best_(std::make_unique<BestResults>(*this)),
      rewards_(std::make_unique<WaveRewardRecords>(*this)),
      quillbay_(std::make_unique<QuillbayLink>(*this)) {}

LoginController::~LoginController() = default;

void LoginController::Awake() {
    instance = this;
    RequestHost::instance = this;
    Engine::Current().MarkSurvive(Owner());
    SaveData::SetRecordService(this);
    Utils::SetChapterProgressService(this);
    ServerClock::Shared().SetTimeSource(this);
}

void LoginController::FetchServerTime(TimeAnswer answer) {
    if (!backend || !backend->IsInitialized()) {
        answer(false, "");
        return;
    }
    backend->GetServerTime([answer](const BackendResult& r) {
        answer(r.IsSuccess(), r.IsSuccess() ? r.Body().value("utcTime", std::string{}) : std::string{});
    });
}

void LoginController::Start() {
    SetShown(enterButton, false);
    if (confirmButton) {
        confirmButton->Owner().SetActive(false);
        engine::Ref<LoginController> self(this);
        confirmButton->onClick.AddListener([self] {
            if (self) self->StartRoutine(self->Req_Nickname());
        });
    }
    SetSubText("");
    bDontSaveData = false;
    TryBackendInit();
}

void LoginController::OnDestroy() {
    if (instance.Get() != this) return;
    if (_watching && backend) backend->WatchSecondConnection(_gameindate, {});
    SaveData::SetRecordService(nullptr);
    Utils::SetChapterProgressService(nullptr);
    ServerClock::Shared().SetTimeSource(nullptr);
}

void LoginController::SetShown(engine::Ref<engine::SceneObject>& blocker, bool shown) {
    if (blocker) blocker->SetActive(shown);
}

// ---- sign-in ----

std::string LoginController::UserIdOf(std::string_view inDate) {
    std::string id;
    for (char c : inDate)
        if (c != '-' && c != ':' && c != '.') id += c;
    return id;
}

void LoginController::ShowBlock(bool bShow) { SetShown(block, bShow); }

void LoginController::SetSubText(const std::string& text) {
    if (_subText) _subText->SetText(text);
}

void LoginController::ShowPanel(bool shown) { SetShown(_IOSPanel, shown); }

std::string LoginController::NicknameInput() const {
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
    if (!popup) {
        Utils::LogError("sign-in: no dialog to show \"" + title + "\"");
        return;
    }
    popup->OpenPopup();
    popup->PopupInit(Popup_Common::eCommonPopupType::Yes, title, text, std::move(confirm), std::move(close));
}

void LoginController::TryBackendInit() {
    SetShown(backendBlock, false);
    if (!backend) {
        Utils::LogError("LoginController: no back-end service for this run");
        return;
    }
    BackendResult init = backend->IsInitialized() ? BackendResult::Ok(nlohmann::json::object()) : backend->Initialize();
    if (!init.IsSuccess()) {
        if (unattended) {
            PacketFail(init.Message(), init.StatusCode());
            ShowErrorPopup(false);
            return;
        }
        // Said once, not at every retry.
        if (init.Message() != _initFailure) Utils::LogError("the back-end could not be opened, retrying: " + init.Message());
        _initFailure = init.Message();
        StartRoutine(CoRetryBackendInit());
        return;
    }
    isBackendInit = true;
    ServerClock::Shared().SetBackendReady(true);
    StartRoutine(CoBackendPlatformType());
}

engine::Routine LoginController::CoRetryBackendInit() {
    co_await engine::RealSeconds{0.5};
    TryBackendInit();
}

engine::Routine LoginController::CoBackendPlatformType() {
    ShowBlock(true);
    const std::string route = GameConfig::Get("signin_route");
    if (route == "federation") {
        StartRoutine(CoFederation());
        co_return;
    }
    if (route != "custom") Utils::LogError("configuration: signin_route \"" + route + "\" is not custom or federation; custom is used");

    SignInCredentials stored = Stored();
    const SignInCredentials::Login login = stored.Read();
    if (login.Complete()) {
        StartRoutine(CoLoginCustom(login.id, login.password));
        co_return;
    }
    // A guest keeps no password: the token the device holds is its way back in.
    if (std::string token = stored.GuestToken(); !token.empty()) {
        _accessToken = std::move(token);
        StartRoutine(GetLoginBackendToken());
        co_return;
    }
    if (unattended) {
        if (holdsAccounts && holdsAccounts()) {
            // The progress is in the database but the device's sign-in is gone: a new account would hide it.
            const engine::CredentialStore& credentials = Engine::Current().Credentials();
            const std::string damage = credentials.LastError().empty() ? "" : " (" + credentials.LastError() + ")";
            PacketFail("The saved game in " + credentials.File().parent_path().string() +
                           " cannot be signed in to: its sign-in file " + credentials.File().string() +
                           " is missing or damaged" + damage +
                           ". Sign in with your id and password in the game's window, or restore that file from a "
                           "backup; to start a new game instead, move backend.sqlite3 out of that folder",
                       "409");
            ShowErrorPopup(false);
            co_return;
        }
        StartRoutine(BackendGuestLogin());
        co_return;
    }
    ShowPanel(true);
    SetSubText(LocalisedText::Of("Join_condition"));
    ShowBlock(false);
}

void LoginController::ClearAccountSettings() {
    // A new account on this device starts from empty settings; the machine's own keys (the
    // server's address, the renderer) stay.
    engine::SettingsStore& settings = Engine::Current().Settings();
    std::vector<std::pair<std::string, std::string>> kept;
    for (const std::string& key : deviceSettingKeys)
        if (settings.Has(key)) kept.emplace_back(key, settings.GetString(key));
    settings.DeleteAll();
    for (const auto& [key, value] : kept) settings.SetString(key, value);
}

engine::Routine LoginController::CoFederation() {
    IAPController* platform = IAPController::instance.Get();
    if (platform) co_await platform->CoCheckGoogleInit();
    if (!platform || !platform->LoginSuccess()) {
        ShowLoginFail();
        co_return;
    }
    const std::string token = platform->GetToken();
    auto known = BackendAsk::NewAnswer();
    backend->CheckFederationAccount(token, FederationType::Google, BackendAsk::Into(known));
    co_await BackendAsk::Answered(known);
    // A platform user new to the game starts from empty settings.
    if (!known->result->IsSuccess()) ClearAccountSettings();
    auto authorised = BackendAsk::NewAnswer();
    backend->AuthorizeFederation(token, FederationType::Google, "Google으로 가입함", BackendAsk::Into(authorised));
    co_await BackendAsk::Answered(authorised);
    if (!authorised->result->IsSuccess()) {
        Utils::LogError("sign-in: the platform account was refused: " + authorised->result->Message() + " : " +
                        authorised->result->StatusCode());
        ShowBlock(false);
        ShowLoginFail();
        co_return;
    }
    _accessToken = authorised->result->Body().value("accessToken", std::string{});
    StartRoutine(GetLoginBackendToken());
}

void LoginController::ShowLoginFail() {
    engine::Ref<LoginController> self(this);
    ShowMessage(LocalisedText::Of(E_LocalizeKey::LoginFail_title), LocalisedText::Of(E_LocalizeKey::LoginFail_contents),
                [self] {
                    if (self) self->StartRoutine(self->CoBackendPlatformType());
                },
                [self] {
                    if (self) self->bDontSaveData = true;
                    Engine::Current().App().Quit();
                });
}

engine::Routine LoginController::GetLoginBackendToken() {
    SignInCredentials stored = Stored();
    const bool guest = !_accessToken.empty() && _accessToken == stored.GuestToken();
    auto answer = BackendAsk::NewAnswer();
    backend->TokenLogin(_accessToken, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    if (!answer->result->IsSuccess() && guest && answer->result->StatusCode() == "401") {
        // The guest's session ended (unused too long, or revoked): forget it and sign in afresh.
        Utils::LogError("sign-in: the guest account's session has ended; signing in afresh");
        DeleteUser();
        _accessToken.clear();
        StartRoutine(CoBackendPlatformType());
        co_return;
    }
    if (!answer->result->IsSuccess()) {
        PacketFail(answer->result->Message(), answer->result->StatusCode());
        ShowErrorPopup(false);
        co_return;
    }
    StartRoutine(CoSignedIn(_accessToken));
}

void LoginController::TryJoinCustom() { TryCustom(true); }

void LoginController::TryLoginCustom() { TryCustom(false); }

void LoginController::TryCustom(bool join) {
    if (bRunning) return;
    bRunning = true;
    const std::string id = _IOS_ID ? _IOS_ID->GetText() : std::string();
    const std::string pw = _IOS_PW ? _IOS_PW->GetText() : std::string();
    // Counted in letters, so that four Hangul syllables pass as four.
    if (engine::Utf8::Length(id) <= 3 || engine::Utf8::Length(pw) <= 3) {
        ShowMessage(LocalisedText::Of("JoinLogin_Error"), LocalisedText::Of("Join_makeError"));
        bRunning = false;
        return;
    }
    ShowBlock(true);
    StartRoutine(join ? CoJoinCustom(id, pw) : CoLoginCustom(id, pw));
}

bool LoginController::RefusedWith(const BackendResult& answer, std::string_view status) {
    if (answer.IsSuccess()) return false;
    if (answer.StatusCode() == status) {
        bRunning = false;
        return true;
    }
    PacketFail(answer.Message(), answer.StatusCode());
    return false;
}

engine::Routine LoginController::CoKeepLogin(std::string inID, std::string inPW) {
    ShowPanel(false);
    SetSubText("");
    co_await engine::NextFrame{};
    KeepLogin(inID, inPW);
    co_await engine::NextFrame{};
}

engine::Routine LoginController::CoJoinCustom(std::string inID, std::string inPW) {
    auto answer = BackendAsk::NewAnswer();
    backend->CustomSignUp(inID, inPW, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    const bool joinedAlready = RefusedWith(*answer->result, "409");
    if (!error_state.empty()) {
        ShowErrorPopup(false);
        co_return;
    }
    ClearAccountSettings();
    co_await CoKeepLogin(inID, inPW);
    if (joinedAlready)
        StartRoutine(CoLoginCustom(inID, inPW));
    else
        StartRoutine(CoSignedIn(answer->result->Body().value("accessToken", std::string{})));
}

engine::Routine LoginController::CoLoginCustom(std::string inID, std::string inPW) {
    auto answer = BackendAsk::NewAnswer();
    backend->CustomLogin(inID, inPW, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    const bool failedLogin = RefusedWith(*answer->result, "401");
    if (!error_state.empty()) {
        ShowErrorPopup(false);
        co_return;
    }
    if (failedLogin) {
        ShowBlock(false);
        ShowMessage(LocalisedText::Of("JoinLogin_Error"), LocalisedText::Of("Login_wrong"));
        ShowPanel(true);
        co_return;
    }
    co_await CoKeepLogin(inID, inPW);
    StartRoutine(CoSignedIn(answer->result->Body().value("accessToken", std::string{})));
}

void LoginController::TryGuestLogin() {
    if (bRunning) return;
    bRunning = true;
    ShowBlock(true);
    StartRoutine(BackendGuestLogin());
}

engine::Routine LoginController::BackendGuestLogin() {
    auto answer = BackendAsk::NewAnswer();
    backend->GuestLogin(kGuestMemo, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    if (!answer->result->IsSuccess()) {
        DeleteUser();
        if (unattended) {
            PacketFail(answer->result->Message(), answer->result->StatusCode());
            ShowErrorPopup(false);
            co_return;
        }
        Utils::LogError("sign-in: the guest login failed, retrying: " + answer->result->Message());
        // Paced like the service's initialisation rather than once a frame.
        co_await engine::RealSeconds{0.5};
        StartRoutine(BackendGuestLogin());
        co_return;
    }
    const std::string token = answer->result->Body().value("accessToken", std::string{});
    if (!Stored().StoreGuestToken(token))
        Utils::LogError("sign-in: the guest account could not be kept on this device; it lasts for this run only");
    ShowPanel(false);
    SetSubText("");
    StartRoutine(CoSignedIn(token));
}

void LoginController::DeleteUser() {
    Stored().ForgetGuest();
}

engine::Routine LoginController::CoSignedIn(std::string accessToken) {
    _accessToken = std::move(accessToken);
    // The record rules read the server's clock from here on.
    co_await ServerClock::Shared().Fetch();
    StartRoutine(CheckQuillbayLogin());
}

void LoginController::SetDuplicateConnect() {
    engine::Ref<LoginController> self(this);
    backend->WatchSecondConnection(_gameindate, [self](bool other) {
        if (other && self) self->CheckAccessToken();
    });
    if (!_watching) {
        _watching = true;
        StartRoutine(CoWatchConnection());
    }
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
        if (alive.IsSuccess() || !self) return;
        // The records belong to the newer connection now: nothing is saved on the way out.
        self->bDontSaveData = true;
        auto quit = [] { Engine::Current().App().Quit(); };
        self->ShowMessage(LocalisedText::Of(E_LocalizeKey::LoginWarning_title), LocalisedText::Of(E_LocalizeKey::LoginWarning_contents), quit,
                          quit);
    });
}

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
        _keepHeldRecords = !rows->result->Rows().empty();
    }
    SaveData::InitData();
    co_await SaveData::GetUserData();
    if (!SaveData::LoadFailure().empty() && !bDontSaveData) {
        PacketFail(SaveData::LoadFailure(), "500");
        ShowErrorPopup(false);
    }
    if (bDontSaveData) co_return;
    if (*state == State::nicknameOn) {
        StateCallback(State::nicknameOn);
        co_return;
    }
    if (confirmButton) confirmButton->Owner().SetActive(false);
    SetShown(nicknameblock, false);
    co_await GetChapterBestWave();
    if (bDontSaveData) co_return;
    StateCallback(State::getscore);
}

engine::Routine LoginController::CheckNickname(std::function<void(State)> endCallback) {
    auto answer = BackendAsk::NewAnswer();
    co_await BackendAsk::Ask(*this, answer, [](BackendService& b, BackendCallback done) { b.GetMyRows("nickname", 1, std::move(done)); });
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

void LoginController::StateCallback(State state) {
    switch (state) {
        case State::nicknameOn:
            ShowBlock(false);
            if (!_keepHeldRecords) SaveData::DeleteLocalData();
            if (GetNoticeFlagValue(ConstValue::NOTICE_FLAG::USER_DATA_DELETE) != ConstValue::NOTICE_VALUE_NULL)
                if (PopupController* popups = PopupController::instance.Get())
                    if (PopupBase* notice = popups->GetPopupBase(E_POPUP::DeleteNotice)) notice->OpenPopup();
            if (_inputField_GuestNickname) _inputField_GuestNickname->Owner().SetActive(true);
            if (confirmButton) confirmButton->Owner().SetActive(true);
            SetShown(nicknameblock, true);
            if (unattended) {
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
            SetShown(enterButton, true);
            SetShown(nicknameblock, false);
            ShowBlock(false);
            StartRoutine(ServerClock::Shared().Fetch());
            _signedIn = true;
            Utils::Log("LoginController: signed in and records loaded");
            break;
        case State::none:
            break;
    }
}

engine::Routine LoginController::CoGetScore() {
    co_await GetTopScore();
    if (bDontSaveData) co_return;
    co_await CoLoadChapterWaveReward();
    if (bDontSaveData) co_return;
    StateCallback(State::blockOff);
}

engine::Routine LoginController::Req_Nickname() {
    if (_nicknameRunning) co_return;
    std::string nickname = NicknameInput();
    if (nickname.empty() && unattended && !_inputField_GuestNickname) nickname = kUnattendedNickname;
    if (nickname.empty()) {
        SetSubText("Insert Nickname");
        co_return;
    }
    _nicknameRunning = true;
    auto answer = BackendAsk::NewAnswer();
    backend->Insert("nickname", BackendParam().Add("nickname", nickname), BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    if (answer->result->IsSuccess()) {
        _nickName = nickname;
        if (!answer->result->GetInDate().empty()) _nickindate = UserIdOf(answer->result->GetInDate());
    } else {
        Utils::LogError("nickname: " + answer->result->Message() + " : " + answer->result->StatusCode());
        SetSubText("로그인을 다시 시도해주세요.");
    }
    if (!_keepHeldRecords) SaveData::InitData();
    co_await SaveData::Save_AllData();
    if (_keepHeldRecords) {
        // A returning player's bests and taken wave rewards are on the server: without them a
        // later best or claim would rewrite those rows from an empty list.
        co_await GetChapterBestWave();
        if (bDontSaveData) co_return;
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
    error_state = errorMsg + "_" + statusCode;
}

void LoginController::ShowErrorPopup(bool bDontAppQuit) {
    // Split at the last "_": a status code never holds one, while a text (a file name) may.
    const std::size_t split = error_state.rfind('_');
    const std::string message = error_state.substr(0, split);
    const std::string status = split == std::string::npos ? std::string{} : error_state.substr(split + 1);
    bEnd_UpdateMyData = false;
    error_state.clear();
    lastFailure_ = message + " : " + status;
    Utils::LogError(lastFailure_);
    // The game quits from here without saving; closing the window before confirming must not save
    // the records either, since they may not be the player's.
    if (!bDontAppQuit) bDontSaveData = true;

    PopupController* popups = PopupController::instance.Get();
    Popup_Common* popup = popups ? popups->GetPopup<Popup_Common>(E_POPUP::Common) : nullptr;
    Action confirm = [this, bDontAppQuit] {
        if (!bDontAppQuit) {
            bDontSaveData = true;
            Engine::Current().App().Quit();
        }
        SetShown(block, false);
    };
    if (!popup) {
        Utils::LogError("ShowErrorPopup: no dialog to show the failure");
        return;
    }
    popup->OpenPopup();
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
    _quitSaving = true;
    StartRoutine(CoQuitSave());
}

engine::Routine LoginController::CoQuitSave() {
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
