/*
 * Each request is a coroutine that takes its arguments by value, so they last through its waits.
 * Results come back through callbacks, and progress is kept in the LoginController rather than
 * here.
 */
#pragma once
// The sign-in controller's requests on the player's record tables: batched saves, loads, and the
// one-row update that inserts the row the first time. Failures go to the controller's common path.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendParam.h"
#include "backend/BackendResult.h"
#include "engine/Routine.h"
#include "player/DATA_TYPE.h"
#include "player/RecordService.h"

class LoginController;

class RecordTables {
public:
    using Action = std::function<void()>;

    explicit RecordTables(LoginController& login) : login_(login) {}

    // `done` gets true after a save without error and false otherwise.
    engine::Routine ReqSaveData(DATA_TYPE dataType, std::string data, std::function<void(bool)> done);
    engine::Routine ReqSaveRecords(std::vector<RecordText> records, std::function<void(bool)> done);
    // `endCallback` gets the first row's text, or "" when the table has no row; it is not called
    // when the load fails.
    engine::Routine CoReqLoadData(DATA_TYPE dataType, std::function<void(const std::string&)> endCallback,
                                  bool rebuildRecord);
    engine::Routine CoReqLoadRecords(DATA_TYPE dataType, int limit,
                                     std::function<void(const std::vector<std::string>&)> endCallback);
    engine::Routine InsertNewTableData(std::string tableName, BackendParam pa, Action sucCallback = {},
                                       Action failCallback = {});
    engine::Routine ReqUpdateMyData(std::string tableName, BackendParam pa, Action sucCallback = {},
                                    Action failCallback = {}, bool bDontAppQuit = false, bool bDeleteAndInsert = false);
    // The second half of ReqUpdateMyData: settles its answer and inserts the row when there was
    // none.
    engine::Routine ReqFinish(std::string tableName, BackendParam pa, std::optional<BackendResult> reqCallback,
                              Action sucCallback, Action failCallback, bool bDontAppQuit);

private:
    // Not owned; it must outlive every routine started here, since they use it after their waits.
    LoginController& login_;
};
