#include "online/LoginController.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <algorithm>

#include "core/RequestHost.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Application.h"
#include "engine/CredentialStore.h"
#include "engine/Engine.h"
#include "backend/BackendService.h"
#include "online/QuillbayAddress.h"
#include "online/WebFetch.h"
#include "online/BestScoreText.h"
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

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return {};
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

const std::string& Text(E_LocalizeKey key) {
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

void LoginController::Start() { StartRoutine(CoLocalSignIn()); }

void LoginController::OnDestroy() {
    if (instance.Get() != this) return;
    SaveData::SetRecordService(nullptr);
    Utils::SetChapterProgressService(nullptr);
    ServerClock::Shared().SetTimeSource(nullptr);
}

void LoginController::SetShown(engine::Ref<engine::SceneObject>& blocker, bool shown) {
    if (blocker) blocker->SetActive(shown);
}

// ---- sign-in ----

engine::Routine LoginController::CoLocalSignIn() {
    if (!backend) {
        Utils::LogError("LoginController: no back-end service for this run");
        co_return;
    }
    if (!backend->IsInitialized()) {
        BackendResult init = backend->Initialize();
        if (!init.IsSuccess()) {
            PacketFail(init.Message(), init.StatusCode());
            ShowErrorPopup(false);
            co_return;
        }
    }
    // Until accounts of their own exist, this machine's player is a generated account whose id and
    // password never leave the credential store.
    engine::CredentialStore& credentials = Engine::Current().Credentials();
    std::string id = credentials.GetString(kLocalIdKey);
    std::string password = credentials.GetString(kLocalPasswordKey);
    const bool fresh = id.empty() || password.empty();
    if (fresh && holdsAccounts && holdsAccounts()) {
        // The progress is in the database but its key is gone: a new account would hide it.
        const std::string damage = credentials.LastError().empty() ? "" : " (" + credentials.LastError() + ")";
        PacketFail("The saved game in " + credentials.File().parent_path().string() +
                       " cannot be signed in to: its sign-in file " + credentials.File().string() +
                       " is missing or damaged" + damage +
                       ". Restore that file from a backup; to start a new game instead, move " +
                       "backend.sqlite3 out of that folder",
                   "409");
        ShowErrorPopup(false);
        co_return;
    }
    if (fresh) {
        id = "local-" + RandomHex(8);
        password = RandomHex(24);
        if (id.size() <= 6 || password.empty() || !credentials.SetString(kLocalIdKey, id) ||
            !credentials.SetString(kLocalPasswordKey, password)) {
            PacketFail("The local account could not be kept in the credential store", "500");
            ShowErrorPopup(false);
            co_return;
        }
    }
    auto answer = NewAnswer();
    if (fresh)
        backend->CustomSignUp(id, password, Into(answer));
    else
        backend->CustomLogin(id, password, Into(answer));
    co_await Answered(answer);
    // A data folder whose database was removed still has the account's keys: sign up again.
    if (!fresh && !answer->result->IsSuccess() && answer->result->StatusCode() == "401") {
        answer = NewAnswer();
        backend->CustomSignUp(id, password, Into(answer));
        co_await Answered(answer);
    }
    if (!answer->result->IsSuccess()) {
        PacketFail(answer->result->Message(), answer->result->StatusCode());
        ShowErrorPopup(false);
        co_return;
    }
    co_await CheckQuillbayLogin();
    ServerClock::Shared().SetBackendReady(true);
    co_await ServerClock::Shared().Fetch();

    co_await TryGetNoticeList();
    SaveData::InitData();
    co_await SaveData::GetUserData();
    if (!SaveData::LoadFailure().empty() && !bDontSaveData) {
        PacketFail(SaveData::LoadFailure(), "500");
        ShowErrorPopup(false);
    }
    if (bDontSaveData) co_return;
    co_await GetChapterBestWave();
    if (bDontSaveData) co_return;
    co_await GetTopScore();
    if (bDontSaveData) co_return;
    if (SaveData::baseData) _nickName = SaveData::baseData->nickname;
    _signedIn = true;
    Utils::Log("LoginController: signed in and records loaded");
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
    auto it = dic_noticeFlag.find(ConstValue::ToString(flag));
    return it != dic_noticeFlag.end() ? it->second : std::string(ConstValue::NOTICE_VALUE_NULL);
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
    for (const BackendRow& row : answer->result->Rows()) {
        auto title = row.Text("title");
        auto content = row.Text("content");
        if (title && content) dic_noticeFlag[*title] = *content;
    }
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
    SaveData::quillbayInfo.reset();
    if (!backend) co_return;
    auto answer = NewAnswer();
    backend->GetMyRows("quillbayInfo", 1, Into(answer));
    co_await Answered(answer);
    if (!answer->result->IsSuccess()) {
        Utils::Log("LoginController: no account link read: " + answer->result->Message());
        co_return;
    }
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
