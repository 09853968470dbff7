/*
 * Runs the back-end requests on the player's record tables as coroutines: each sends its request,
 * waits for the answer and then calls back or reports the error. Their state is shared through the
 * LoginController: error_state decides whether a batched save or a load succeeded,
 * bEnd_UpdateMyData tells an update how its insert ended, and bMakeNewTable turns an update
 * without a row into an insert. ReqUpdateMyData sends the request and hands the answer to
 * ReqFinish, which may go on to InsertNewTableData.
 */
#include "online/RecordTables.h"

#include "backend/BackendService.h"
#include "core/UtilsLog.h"
#include "online/BackendAsk.h"
#include "online/LoginController.h"
#include "player/SaveData.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

// A batch of one: `done` is passed on and called by ReqSaveRecords.
engine::Routine RecordTables::ReqSaveData(DATA_TYPE dataType, std::string data, std::function<void(bool)> done) {
    std::vector<RecordText> records;
    records.push_back({dataType, std::move(data)});
    engine::Routine saving = ReqSaveRecords(std::move(records), std::move(done));
    co_await saving;
}

engine::Routine RecordTables::ReqSaveRecords(std::vector<RecordText> records, std::function<void(bool)> done) {
    // The records' own changed marks decide what is passed at all (SaveData's save routines).
    std::string tables;
    // The request lambda below holds `rows` by reference; that works because `rows` lives in this
    // coroutine's frame until the wait is over.
    std::vector<BackendInsert> rows;
    for (RecordText& r : records) {
        const std::string table(TableNameOf(r.type));
        // The joined names, such as "a, b" for two records, serve only the log lines.
        tables += (tables.empty() ? "" : ", ") + table;
        rows.push_back({table, BackendParam().Add("data", std::move(r.data))});
    }
    if (LoginController::backend) Utils::SetShown(login_.backendBlock, true);
    auto answer = BackendAsk::NewAnswer();
    co_await BackendAsk::Ask(login_, answer,
                             [&rows](BackendService& b, BackendCallback cb) { b.InsertBatch(rows, std::move(cb)); });
    if (!answer->result->IsSuccess()) Utils::LogError("SAVE Fail : " + tables + " " + answer->result->Message());
    // The controller's error_state decides the outcome, not the answer itself, so `done` gets true
    // only when no error is standing there.
    if (!login_.error_state.empty()) {
        login_.ShowErrorPopup(false);  // the saving block stays up until the application quits
        if (done) done(false);
        co_return;
    }
    Utils::SetShown(login_.backendBlock, false);
    Utils::Log("SAVE Success : " + tables);
    if (done) done(true);
}

engine::Routine RecordTables::CoReqLoadData(DATA_TYPE dataType, std::function<void(const std::string&)> endCallback,
                                            bool rebuildRecord) {
    // The optional separates a failed load from an empty table. CoReqLoadRecords skips its
    // callback on failure, so this stays unset; a table without rows sets it to an empty list, and
    // the caller then gets "".
    auto rows = std::make_shared<std::optional<std::vector<std::string>>>();
    std::function<void(const std::vector<std::string>&)> got = [rows](const std::vector<std::string>& t) { *rows = t; };
    engine::Routine loading = CoReqLoadRecords(dataType, 1, std::move(got));
    co_await loading;
    if (!*rows) co_return;  // reported by the load; the held records stay as they are
    const std::string text = (*rows)->empty() ? std::string() : (*rows)->front();
    // An empty text never reaches the rebuild, so a player without a row keeps the records held in
    // memory. Types other than these two are only handed to the callback.
    if (rebuildRecord && !text.empty()) {
        if (dataType == DATA_TYPE::E_BASE) SaveData::LoadBaseDataText(text);
        if (dataType == DATA_TYPE::E_SHOP) SaveData::LoadShopDataText(text);
    }
    if (endCallback) endCallback(text);
}

engine::Routine RecordTables::CoReqLoadRecords(DATA_TYPE dataType, int limit,
                                               std::function<void(const std::vector<std::string>&)> endCallback) {
    const std::string table(TableNameOf(dataType));
    std::vector<std::string> texts;
    auto answer = BackendAsk::NewAnswer();
    co_await BackendAsk::Ask(login_, answer,
                             [&](BackendService& b, BackendCallback done) { b.GetMyRows(table, limit, std::move(done)); });
    // A row without "data" still adds an empty text, so the list has one entry for each row in the
    // answer's order.
    if (answer->result->IsSuccess())
        for (const BackendRow& row : answer->result->Rows()) texts.push_back(row.Text("data").value_or(""));
    if (!login_.error_state.empty()) {
        login_.ShowErrorPopup(false);
        co_return;
    }
    if (endCallback) endCallback(texts);
}

engine::Routine RecordTables::InsertNewTableData(std::string tableName, BackendParam pa, Action sucCallback,
                                                 Action failCallback) {
    // Stays false unless the insert succeeds; ReqUpdateMyData reads it after waiting for this
    // routine. The block shown next is not hidden here: ReqFinish does that at its end.
    login_.bEnd_UpdateMyData = false;
    Utils::SetShown(login_.block, true);
    auto answer = BackendAsk::NewAnswer();
    co_await BackendAsk::Ask(login_, answer,
                             [&](BackendService& b, BackendCallback done) { b.Insert(tableName, pa, std::move(done)); });
    if (answer->result->IsSuccess()) {
        login_.bEnd_UpdateMyData = true;
        // An insert creates a new row, so the value held for the best-score row is replaced by the
        // new row's.
        if (tableName == "bestscore") login_.bestScoreIndata = answer->result->GetInDate();
        if (sucCallback) sucCallback();
    } else {
        if (failCallback) failCallback();
        login_.ShowErrorPopup(false);
    }
}

engine::Routine RecordTables::ReqUpdateMyData(std::string tableName, BackendParam pa, Action sucCallback,
                                              Action failCallback, bool bDontAppQuit, bool bDeleteAndInsert) {
    Utils::SetShown(login_.block, true);
    login_.bEnd_UpdateMyData = false;
    std::optional<BackendResult> held;
    if (!LoginController::backend) {
        // A missing back end takes the same way as a refused request: "503" is not "404", so
        // ReqFinish runs the failure callback and reports the error instead of trying an insert.
        held = BackendResult::Failure("503", "No back-end service");
    } else if (!bDeleteAndInsert) {
        auto answer = BackendAsk::NewAnswer();
        LoginController::backend->UpdateMyRow(tableName, "", pa, BackendAsk::Into(answer));
        co_await BackendAsk::Answered(answer);
        held = answer->result;
        // In this branch the flag says only that an answer came; whether it was a success is in
        // `held`.
        login_.bEnd_UpdateMyData = true;
    } else {
        auto answer = BackendAsk::NewAnswer();
        LoginController::backend->DeleteMyRows(tableName, BackendAsk::Into(answer));
        co_await BackendAsk::Answered(answer);
        if (answer->result->StatusCode() != "404") held = answer->result;
        co_await InsertNewTableData(tableName, pa, sucCallback);
        // A failed insert has already been reported; nothing more is waited for.
        if (!login_.bEnd_UpdateMyData) co_return;
    }
    co_await ReqFinish(tableName, pa, held, sucCallback, failCallback, bDontAppQuit);
    Utils::Log("ReqUpdateMyData done : " + tableName);
    co_await engine::NextFrame{};
}

// Acts on the answer to an update. For a player's first save the update answers "404",
// bMakeNewTable is set, and one frame later the insert runs with the same values and calls
// `sucCallback`, so the caller sees one success as if the row had existed.
engine::Routine RecordTables::ReqFinish(std::string tableName, BackendParam pa,
                                        std::optional<BackendResult> reqCallback, Action sucCallback,
                                        Action failCallback, bool bDontAppQuit) {
    if (!reqCallback) {
        Utils::LogError("ReqFinish: no answer held for " + tableName);
    } else if (reqCallback->IsSuccess()) {
        // The update succeeded, so the caller hears of it before the waits below and before the
        // block is hidden.
        if (sucCallback) sucCallback();
    } else if (reqCallback->StatusCode() == "404") {
        login_.bMakeNewTable = true;
    } else {
        if (failCallback) failCallback();
        login_.PacketFail(reqCallback->Message(), reqCallback->StatusCode());
        login_.ShowErrorPopup(bDontAppQuit);
    }
    co_await engine::NextFrame{};
    if (login_.bMakeNewTable) {
        // Cleared before the insert is awaited, so that the mark cannot send a later request into
        // an insert of its own.
        login_.bMakeNewTable = false;
        co_await InsertNewTableData(tableName, pa, sucCallback);
    } else if (!login_.error_state.empty()) {
        login_.ShowErrorPopup(bDontAppQuit);
        co_return;
    }
    co_await engine::NextFrame{};
    Utils::SetShown(login_.block, false);
}
