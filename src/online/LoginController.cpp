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
#include "online/IAPController.h"
#include "online/SignInCredentials.h"
#include "backend/BackendService.h"
#include "online/QuillbayAddress.h"
#include "online/WebFetch.h"
#include "online/BestScoreText.h"
#include "online/ChapterWaveRewardText.h"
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

// One back-end answer, filled by the callback and polled by the waiting routine. Shared, so that
// an answer arriving after the routine was stopped writes into live memory.
struct Answer {
    std::optional<BackendResult> result;
};

std::shared_ptr<Answer> NewAnswer() { return std::make_shared<Answer>(); }

BackendCallback Into(const std::shared_ptr<Answer>& answer) {
    return [answer](const BackendResult& r) { answer->result = r; };
}

engine::Until Answered(const std::shared_ptr<Answer>& answer) {
    return engine::Until([answer] { return answer->result.has_value(); });
}

// Sends one request (answered "503" when there is no back-end service), waits for its answer and
// reports a failure through the common failure path; the answer is left in `answer`.
engine::Routine Ask(LoginController& login, std::shared_ptr<Answer> answer,
                    std::function<void(BackendService&, BackendCallback)> send) {
    if (BackendService* service = LoginController::backend)
        send(*service, Into(answer));
    else
        answer->result = BackendResult::Failure("503", "No back-end service");
    co_await Answered(answer);
    if (!answer->result->IsSuccess()) login.PacketFail(answer->result->Message(), answer->result->StatusCode());
}

const std::string& Text(E_LocalizeKey key) {
    static const std::string none;
    if (!TableController::instance || !TableController::instance->dataTable) return none;
    return TableController::instance->dataTable->GetText(key);
}

SignInCredentials Stored() { return SignInCredentials(Engine::Current().Settings(), Engine::Current().Credentials()); }

void KeepLogin(const std::string& id, const std::string& password) {
    if (!Stored().Store({id, password}))
        Utils::LogError("sign-in: the id and password could not be stored; the next start asks for them again");
}

// A text of the localisation table named by its key.
const std::string& TextOf(std::string_view key) {
    static const std::string none;
    if (!TableController::instance || !TableController::instance->dataTable) return none;
    return TableController::instance->dataTable->GetText(key);
}

// A number column of a ranking line; a missing, broken or out-of-range one gives none.
std::optional<int> IntOf(const BackendRow& row, std::string_view column) {
    auto number = row.Number(column);
    return number ? BestScoreText::WholeInt(*number) : std::nullopt;
}

// (wave, gold) of a ranking line's "score"; both `none` when it is missing or out of range.
std::pair<int, int> ScoreOf(const BackendRow& row, int none) {
    auto score = row.Number("score");
    return score ? BestScoreText::UnpackEventScore(*score).value_or(std::pair<int, int>{none, none})
                 : std::pair<int, int>{none, none};
}

}  // namespace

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
    SetSubText(TextOf("Join_condition"));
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
    auto known = NewAnswer();
    backend->CheckFederationAccount(token, FederationType::Google, Into(known));
    co_await Answered(known);
    // A platform user new to the game starts from empty settings.
    if (!known->result->IsSuccess()) ClearAccountSettings();
    auto authorised = NewAnswer();
    backend->AuthorizeFederation(token, FederationType::Google, "Google으로 가입함", Into(authorised));
    co_await Answered(authorised);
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
    ShowMessage(Text(E_LocalizeKey::LoginFail_title), Text(E_LocalizeKey::LoginFail_contents),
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
    auto answer = NewAnswer();
    backend->TokenLogin(_accessToken, Into(answer));
    co_await Answered(answer);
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
        ShowMessage(TextOf("JoinLogin_Error"), TextOf("Join_makeError"));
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
    auto answer = NewAnswer();
    backend->CustomSignUp(inID, inPW, Into(answer));
    co_await Answered(answer);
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
    auto answer = NewAnswer();
    backend->CustomLogin(inID, inPW, Into(answer));
    co_await Answered(answer);
    const bool failedLogin = RefusedWith(*answer->result, "401");
    if (!error_state.empty()) {
        ShowErrorPopup(false);
        co_return;
    }
    if (failedLogin) {
        ShowBlock(false);
        ShowMessage(TextOf("JoinLogin_Error"), TextOf("Login_wrong"));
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
    auto answer = NewAnswer();
    backend->GuestLogin(kGuestMemo, Into(answer));
    co_await Answered(answer);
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
        self->ShowMessage(Text(E_LocalizeKey::LoginWarning_title), Text(E_LocalizeKey::LoginWarning_contents), quit,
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
        auto rows = NewAnswer();
        co_await Ask(*this, rows, [](BackendService& b, BackendCallback done) {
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
    auto answer = NewAnswer();
    co_await Ask(*this, answer, [](BackendService& b, BackendCallback done) { b.GetMyRows("nickname", 1, std::move(done)); });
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
    auto answer = NewAnswer();
    backend->Insert("nickname", BackendParam().Add("nickname", nickname), Into(answer));
    co_await Answered(answer);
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
    std::vector<RecordText> records;
    records.push_back({dataType, std::move(data)});
    engine::Routine saving = ReqSaveRecords(std::move(records), std::move(done));
    co_await saving;
}

engine::Routine LoginController::ReqSaveRecords(std::vector<RecordText> records,
                                                std::function<void(bool)> done) {
    // The records' own changed marks decide what is passed at all (SaveData's save routines).
    std::string tables;
    std::vector<BackendInsert> rows;
    for (RecordText& r : records) {
        const std::string table(TableNameOf(r.type));
        tables += (tables.empty() ? "" : ", ") + table;
        rows.push_back({table, BackendParam().Add("data", std::move(r.data))});
    }
    if (backend) SetShown(backendBlock, true);
    auto answer = NewAnswer();
    co_await Ask(*this, answer, [&rows](BackendService& b, BackendCallback cb) { b.InsertBatch(rows, std::move(cb)); });
    if (!answer->result->IsSuccess()) Utils::LogError("SAVE Fail : " + tables + " " + answer->result->Message());
    if (!error_state.empty()) {
        ShowErrorPopup(false);  // the saving block stays up until the application quits
        if (done) done(false);
        co_return;
    }
    SetShown(backendBlock, false);
    Utils::Log("SAVE Success : " + tables);
    if (done) done(true);
}

engine::Routine LoginController::CoReqLoadData(DATA_TYPE dataType, std::function<void(const std::string&)> endCallback,
                                               bool rebuildRecord) {
    auto rows = std::make_shared<std::optional<std::vector<std::string>>>();
    std::function<void(const std::vector<std::string>&)> got = [rows](const std::vector<std::string>& t) { *rows = t; };
    engine::Routine loading = CoReqLoadRecords(dataType, 1, std::move(got));
    co_await loading;
    if (!*rows) co_return;  // reported by the load; the held records stay as they are
    const std::string text = (*rows)->empty() ? std::string() : (*rows)->front();
    if (rebuildRecord && !text.empty()) {
        if (dataType == DATA_TYPE::E_BASE) SaveData::LoadBaseDataText(text);
        if (dataType == DATA_TYPE::E_SHOP) SaveData::LoadShopDataText(text);
    }
    if (endCallback) endCallback(text);
}

engine::Routine LoginController::CoReqLoadRecords(DATA_TYPE dataType, int limit,
                                                  std::function<void(const std::vector<std::string>&)> endCallback) {
    const std::string table(TableNameOf(dataType));
    std::vector<std::string> texts;
    auto answer = NewAnswer();
    co_await Ask(*this, answer, [&](BackendService& b, BackendCallback done) { b.GetMyRows(table, limit, std::move(done)); });
    if (answer->result->IsSuccess())
        for (const BackendRow& row : answer->result->Rows()) texts.push_back(row.Text("data").value_or(""));
    if (!error_state.empty()) {
        ShowErrorPopup(false);
        co_return;
    }
    if (endCallback) endCallback(texts);
}

engine::Routine LoginController::InsertNewTableData(std::string tableName, BackendParam pa, Action sucCallback,
                                                    Action failCallback) {
    bEnd_UpdateMyData = false;
    SetShown(block, true);
    auto answer = NewAnswer();
    co_await Ask(*this, answer, [&](BackendService& b, BackendCallback done) { b.Insert(tableName, pa, std::move(done)); });
    if (answer->result->IsSuccess()) {
        bEnd_UpdateMyData = true;
        if (tableName == "bestscore") bestScoreIndata = answer->result->GetInDate();
        if (sucCallback) sucCallback();
    } else {
        if (failCallback) failCallback();
        ShowErrorPopup(false);
    }
}

engine::Routine LoginController::ReqUpdateMyData(std::string tableName, BackendParam pa, Action sucCallback,
                                                 Action failCallback, bool bDontAppQuit, bool bDeleteAndInsert) {
    SetShown(block, true);
    bEnd_UpdateMyData = false;
    std::optional<BackendResult> held;
    if (!backend) {
        held = BackendResult::Failure("503", "No back-end service");
    } else if (!bDeleteAndInsert) {
        auto answer = NewAnswer();
        backend->UpdateMyRow(tableName, "", pa, Into(answer));
        co_await Answered(answer);
        held = answer->result;
        bEnd_UpdateMyData = true;
    } else {
        auto answer = NewAnswer();
        backend->DeleteMyRows(tableName, Into(answer));
        co_await Answered(answer);
        if (answer->result->StatusCode() != "404") held = answer->result;
        co_await InsertNewTableData(tableName, pa, sucCallback);
        // A failed insert has already been reported; nothing more is waited for.
        if (!bEnd_UpdateMyData) co_return;
    }
    co_await ReqFinish(tableName, pa, held, sucCallback, failCallback, bDontAppQuit);
    Utils::Log("ReqUpdateMyData done : " + tableName);
    co_await engine::NextFrame{};
}

engine::Routine LoginController::ReqFinish(std::string tableName, BackendParam pa,
                                           std::optional<BackendResult> reqCallback, Action sucCallback,
                                           Action failCallback, bool bDontAppQuit) {
    if (!reqCallback) {
        Utils::LogError("ReqFinish: no answer held for " + tableName);
    } else if (reqCallback->IsSuccess()) {
        if (sucCallback) sucCallback();
    } else if (reqCallback->StatusCode() == "404") {
        bMakeNewTable = true;
    } else {
        if (failCallback) failCallback();
        PacketFail(reqCallback->Message(), reqCallback->StatusCode());
        ShowErrorPopup(bDontAppQuit);
    }
    co_await engine::NextFrame{};
    if (bMakeNewTable) {
        bMakeNewTable = false;
        co_await InsertNewTableData(tableName, pa, sucCallback);
    } else if (!error_state.empty()) {
        ShowErrorPopup(bDontAppQuit);
        co_return;
    }
    co_await engine::NextFrame{};
    SetShown(block, false);
}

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
        popup->PopupInit(Popup_Common::eCommonPopupType::Yes, Text(E_LocalizeKey::LoginWarning_title),
                         Text(E_LocalizeKey::LoginWarning_contents), confirm);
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

engine::Routine LoginController::TryGetNoticeList() {
    dic_noticeFlag.clear();
    auto answer = NewAnswer();
    if (!backend) co_return;
    backend->GetNoticeList(10, Into(answer));
    co_await Answered(answer);
    if (!answer->result->IsSuccess()) {
        Utils::LogError("LoginController: the notice list could not be read: " + answer->result->Message());
        co_return;
    }
    // A later row with the same title replaces the earlier.
    for (const BackendRow& row : answer->result->Rows()) {
        auto title = row.Text("title");
        auto content = row.Text("content");
        if (title && content) dic_noticeFlag[*title] = *content;
    }
}

namespace {

// The update question when the app is older than the lowest allowed version; true when asked.
bool AskForUpdate(LoginController& login) {
    engine::Application& app = Engine::Current().App();
    const std::string lowest = LoginController::GetNoticeFlagValue(ConstValue::AOS_VERSION);
    if (lowest == ConstValue::NOTICE_VALUE_NULL) return false;
    const auto allowed = NoticeFlags::ParseVersion(lowest);
    const auto ours = NoticeFlags::LeadingVersion(app.Device().appVersion);
    if (!ours) Utils::LogError("LoginController: the app version \"" + app.Device().appVersion + "\" is not a number");
    if (!ours || !allowed || !(*ours < *allowed)) return false;
    Utils::Log("LoginController: app version " + app.Device().appVersion + " is below " + lowest);
    PopupController* popups = PopupController::instance.Get();
    Popup_Common* popup = popups ? popups->GetPopup<Popup_Common>(E_POPUP::Common) : nullptr;
    if (!popup) {
        Utils::LogError("LoginController: no dialog to ask for the update");
        return true;
    }
    const std::string store = LoginController::StorePageAddress(app.Device().platform);
    auto open = [store] {
        engine::Application& a = Engine::Current().App();
        if (store.empty()) {
            Utils::LogError("LoginController: no store page is set for this platform (config.json)");
            return;
        }
        Utils::Log("LoginController: the store page is " + store);
        if (!a.OpenURL(store)) Utils::LogError("LoginController: the store page could not be opened: " + a.LastError());
    };
    engine::Ref<LoginController> self(&login);
    auto decline = [self] {
        if (self) self->bDontSaveData = true;
        Engine::Current().App().Quit();
    };
    popup->OpenPopup();
    popup->PopupInit(Popup_Common::eCommonPopupType::YesNo, Text(E_LocalizeKey::Update_title),
                     Text(E_LocalizeKey::Update_contents), open, decline);
    return true;
}

// The operators' message at sign-in; a blocking one (maintenance) quits unsaved on confirm.
void ShowLoginNotice(LoginController& login) {
    const auto notice = NoticeFlags::ParseLoginNotice(LoginController::GetNoticeFlagValue(ConstValue::LOGIN_NOTICE));
    if (!notice) return;
    PopupController* popups = PopupController::instance.Get();
    Popup_Common* popup = popups ? popups->GetPopup<Popup_Common>(E_POPUP::Common) : nullptr;
    if (!popup) {
        Utils::LogError("LoginController: no dialog to show the login notice");
        return;
    }
    engine::Ref<LoginController> self(&login);
    const bool block = notice->block;
    auto confirm = [self, block] {
        if (!block) return;
        if (self) self->bDontSaveData = true;
        Engine::Current().App().Quit();
    };
    const bool korean = Utils::GetLanguageKey() == E_LanguageKey::eKor;
    popup->OpenPopup();
    popup->PopupInit(Popup_Common::eCommonPopupType::Yes, Text(E_LocalizeKey::notice),
                     korean ? notice->korean : notice->english, confirm);
}

}  // namespace

// The notice step: reads the notice flags, asks for an update (which stops the sign-in there),
// shows the login notice, then goes on to the player's data.
engine::Routine LoginController::CoGetNoticeInfo() {
    co_await TryGetNoticeList();
    bStopAtUpdate = AskForUpdate(*this);
    if (bStopAtUpdate) co_return;
    // The login notice does not hold the sign-in back: its dialog covers the intro until confirmed.
    ShowLoginNotice(*this);
    StartRoutine(CoReqUserInfo());
}

std::string LoginController::StorePageAddress(const std::string& platform) {
    return GameConfig::Get(platform == "iOS" ? "store_page_ios" : "store_page_android");
}

// ---- best results ----

engine::Routine LoginController::GetChapterBestWave() {
    std::string text;
    auto answer = NewAnswer();
    co_await Ask(*this, answer, [](BackendService& b, BackendCallback done) { b.GetMyRows("chapterClearedWave", 1, std::move(done)); });
    if (answer->result->IsSuccess())
        for (const BackendRow& row : answer->result->Rows())
            if (auto wave = row.Text("wave")) text = *wave;
    if (!error_state.empty()) {
        ShowErrorPopup(false);
        co_return;
    }
    BestScoreText::ParseChapterWaves(text, SaveData::dic_chapterClearedWave);
}

engine::Routine LoginController::ReqUpdateChapterBestScore(int inChapter, int inWave, int inScore) {
    const ChapterData best(inChapter, inWave, inScore);
    SaveData::dic_chapterClearedWave[inChapter] = best;
    BackendParam pa;
    pa.Add("wave", BestScoreText::FormatChapterWaves(SaveData::dic_chapterClearedWave));
    Action stored = [best] { SaveData::dic_chapterClearedWave[best.chapterIndex] = best; };
    co_await ReqUpdateMyData("chapterClearedWave", pa, stored);
}

engine::Routine LoginController::ReqUpdateEventBestScore(double score) {
    const std::string nickname = SaveData::baseData ? SaveData::baseData->nickname : std::string{};
    BackendParam pa;
    pa.Add("extranickname", BestScoreText::FormatExtraNickname(nickname, ServerClock::Shared().GetServerTime()));
    pa.Add("wavescore", score);
    Action stored = [score] {
        if (auto best = BestScoreText::UnpackEventScore(score)) {
            SaveData::bestEventWave = best->first;
            SaveData::bestEventScore = best->second;
        }
    };
    co_await ReqUpdateMyData("bestscore", pa, stored, {}, false, true);
    if (bestScoreIndata.empty() || !backend) co_return;
    auto answer = NewAnswer();
    backend->UpdateRankingScore(RANKING_TICK_UUID(), "bestscore", bestScoreIndata, "wavescore", pa, Into(answer));
    co_await Answered(answer);
    if (!answer->result->IsSuccess())
        Utils::LogError("ranking push: " + answer->result->Message() + " : " + answer->result->StatusCode());
}

engine::Routine LoginController::GetTopScore() {
    auto answer = NewAnswer();
    co_await Ask(*this, answer, [](BackendService& b, BackendCallback done) { b.GetMyRows("bestscore", 1, std::move(done)); });
    if (answer->result->IsSuccess()) {
        for (const BackendRow& row : answer->result->Rows()) {
            auto score = row.Number("wavescore");
            if (auto best = score ? BestScoreText::UnpackEventScore(*score) : std::nullopt) {
                SaveData::bestEventWave = best->first;
                SaveData::bestEventScore = best->second;
                if (auto inDate = row.Text("inDate")) bestScoreIndata = *inDate;
            }
        }
    }
    if (!error_state.empty()) {
        ShowErrorPopup(false);
        co_return;
    }
    // Chapters cleared before the account was linked are reported once.
    if (PlayerPrefsData::GetIntData(std::string(PlayerPrefsCustomKey::SEND_CHAPTERCLEARINFO), 0) == 0 &&
        SaveData::quillbayInfo)
        co_await SendAllClearChapterEventInfo({});
}

void LoginController::UpdateRanking(RankingCallback endCallback) { StartRoutine(SetRankingList(std::move(endCallback))); }

engine::Routine LoginController::SetRankingList(RankingCallback endCallback) {
    list_rankinfo.clear();
    std::optional<UserRankInfo> own;
    if (backend) {
        auto mine = NewAnswer();
        backend->GetMyRank(RANKING_TICK_UUID(), Into(mine));
        co_await Answered(mine);
        if (mine->result->IsSuccess()) {
            for (const BackendRow& row : mine->result->Rows()) {
                const auto [wave, gold] = ScoreOf(row, -1);
                const int rank = IntOf(row, "rank").value_or(-1);
                own = UserRankInfo(rank, _nickName, wave, gold, 0, row.Text("gamerInDate").value_or(""));
            }
        } else {
            own = UserRankInfo(-1, _nickName, 0, 0, 0, "");
        }
        auto list = NewAnswer();
        backend->GetRankList(RANKING_TICK_UUID(), 100, Into(list));
        co_await Answered(list);
        if (list->result->IsSuccess()) {
            for (const BackendRow& row : list->result->Rows()) {
                auto [name, recordDate] = BestScoreText::ParseExtraNickname(row.Text("extranickname").value_or(""));
                const auto [wave, gold] = ScoreOf(row, 0);
                const int rank = IntOf(row, "rank").value_or(0);
                list_rankinfo.emplace_back(rank, name, wave, gold, recordDate, row.Text("gamerInDate").value_or(""));
            }
        }
    }
    std::stable_sort(list_rankinfo.begin(), list_rankinfo.end(), &UserRankInfo::Before);
    if (endCallback) endCallback(list_rankinfo, own);
}

// ---- wave rewards ----

engine::Routine LoginController::CoLoadChapterWaveReward(Action endCallback) {
    std::string text;
    auto answer = NewAnswer();
    co_await Ask(*this, answer,
                 [](BackendService& b, BackendCallback done) { b.GetMyRows("chapter_clear_reward", 1, std::move(done)); });
    if (answer->result->IsSuccess())
        for (const BackendRow& row : answer->result->Rows())
            if (auto list = row.Text("rewardedlist")) text = *list;
    if (!error_state.empty()) {
        ShowErrorPopup(false);
        co_return;
    }
    for (const std::string& piece : ChapterWaveRewardText::Parse(text, SaveData::dic_chapterClearedReward))
        Utils::LogError("chapter_clear_reward: an unreadable piece is left out: " + piece);
    if (endCallback) endCallback();
}

engine::Routine LoginController::CoSaveChapterWaveReward(int chapter, int wave, std::function<void(bool)> endCallback) {
    const std::pair<int, int> reward{chapter, wave};
    const bool saving = std::find(_waveRewardsSaving.begin(), _waveRewardsSaving.end(), reward) != _waveRewardsSaving.end();
    if (saving || ChapterWaveRewardText::Holds(SaveData::dic_chapterClearedReward, chapter, wave)) {
        if (endCallback) endCallback(false);
        co_return;
    }
    _waveRewardsSaving.push_back(reward);
    // The one row is rewritten in place (inserted the first time), never deleted first: a failure
    // in between must not forget the rewards already taken.
    BackendParam pa;
    pa.Add("rewardedlist", ChapterWaveRewardText::Format(SaveData::dic_chapterClearedReward, chapter, wave));
    auto stored = std::make_shared<bool>(false);
    Action taken = [stored, reward] {
        *stored = true;
        std::vector<int>& waves = SaveData::dic_chapterClearedReward[reward.first];
        if (std::find(waves.begin(), waves.end(), reward.second) == waves.end()) waves.push_back(reward.second);
    };
    co_await ReqUpdateMyData("chapter_clear_reward", pa, taken);
    std::erase(_waveRewardsSaving, reward);
    // A failure has gone to the error popup; the caller hears false and grants nothing.
    if (endCallback) endCallback(*stored);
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
    std::vector<std::string> parts(1);
    for (char c : stored) {
        if (c == ',') parts.emplace_back();
        else parts.back() += c;
    }
    if (parts.size() != 5) return std::nullopt;
    return parts;
}

engine::Routine LoginController::CheckQuillbayLogin() {
    // A sign-in starts unlinked: a link kept from an earlier sign-in of this run is not this one's.
    SaveData::quillbayInfo.reset();
    if (!backend) co_return;
    auto answer = NewAnswer();
    backend->GetMyRows("quillbayInfo", 1, Into(answer));
    co_await Answered(answer);
    if (!answer->result->IsSuccess()) {
        Utils::Log("LoginController: no account link read: " + answer->result->Message());
    } else {
        for (const BackendRow& row : answer->result->Rows()) {
            auto data = row.Text("data");
            if (!data) break;
            if (auto parts = SplitQuillbayInfo(*data)) {
                const auto& p = *parts;
                SaveData::SetQuillbayInfo(p[0], p[1], p[2], p[3], p[4]);
            } else {
                Utils::LogError("LoginController: the stored account link is not five values; the game stays unlinked");
            }
        }
    }
    SetDuplicateConnect();
}

void LoginController::QuillbayLogin(std::string quillbayInfo, Action endCallback) {
    auto parts = SplitQuillbayInfo(quillbayInfo);
    if (!parts) {
        // A value with a comma would read back as other values: such an answer is not kept.
        Utils::LogError("LoginController: the account link is refused: its values may not contain commas");
        if (endCallback) endCallback();
        return;
    }
    auto run = [](LoginController& self, std::string text, std::vector<std::string> p, Action end) -> engine::Routine {
        BackendParam pa;
        pa.Add("data", text);
        auto stored = std::make_shared<bool>(false);
        Action kept = [stored] { *stored = true; };  // named: see engine::Until on lambda temporaries
        co_await self.ReqUpdateMyData("quillbayInfo", pa, kept, {}, true);
        if (*stored) {
            SaveData::SetQuillbayInfo(p[0], p[1], p[2], p[3], p[4]);
            Utils::Log("LoginController: Quillbay account linked");
        }
        if (end) end();
    };
    StartRoutine(run(*this, std::move(quillbayInfo), std::move(*parts), std::move(endCallback)));
}

engine::Routine LoginController::CoSendQuillBayUserClearInfo(int chaperindex) {
    if (!SaveData::quillbayInfo) co_return;
    WebFetch::Request request;
    request.url = QuillbayAddress::ClearReport(SaveData::quillbayInfo->user_connectkey, chaperindex + 1);
    auto answer = std::make_shared<std::optional<WebFetch::Response>>();
    co_await WebFetch::Fetch(request, answer);
    if ((*answer)->Ok())
        Utils::Log("chapter clear report " + std::to_string(chaperindex + 1) + ": " + (*answer)->body.substr(0, 200));
    else
        Utils::LogError("chapter clear report " + std::to_string(chaperindex + 1) + ": " + (*answer)->error);
}

engine::Routine LoginController::SendAllClearChapterEventInfo(Action callback) {
    // Without a link there is nowhere to report to, and the reports are still owed.
    if (!SaveData::quillbayInfo) {
        if (callback) callback();
        co_return;
    }
    std::vector<int> cleared;
    if (const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr)
        for (const auto& [index, chapter] : tables->dic_WorldMapData)
            if (Utils::GetChapterCleared(index)) cleared.push_back(index);
    for (int index : cleared) co_await CoSendQuillBayUserClearInfo(index);
    PlayerPrefsData::SetIntData(std::string(PlayerPrefsCustomKey::SEND_CHAPTERCLEARINFO), 1);
    if (callback) callback();
}
