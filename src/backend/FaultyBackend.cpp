/*
 * Lets chosen back-end calls fail on purpose while the others run against the wrapped service. A
 * forwarding method here first asks Fault, giving a fixed operation name and, where a table is
 * involved, its name. True means the failure has been sent and the inner service must not be
 * called; false means the callback is still intact and can be moved on to the inner service.
 */
#include "backend/FaultyBackend.h"

#include "engine/Dispatcher.h"

bool FaultyBackend::Fault(const char* operation, const std::string& table, BackendCallback& done) {
    // Without a rule set the optional stays empty, so a null faults_ lets every call through.
    std::optional<std::string> status = faults_ ? faults_->Take(operation, table) : std::nullopt;
    // Returning before anything is moved matters: the caller still has to hand `done` to the inner
    // service.
    if (!status) return false;
    // A failed insert into "save" reads "Injected failure of insert on save", a failed login just
    // "Injected failure of login".
    BackendResult failure = BackendResult::Failure(*status, "Injected failure of " + std::string(operation) +
                                                                (table.empty() ? "" : " on " + table));
    // A call without a callback still counts as taken, so the work is skipped even when nobody
    // hears of the failure.
    if (done) dispatcher_.Post([done = std::move(done), failure = std::move(failure)] { done(failure); });
    return true;
}

void FaultyBackend::CheckFederationAccount(const std::string& token, FederationType type, BackendCallback done) {
    // The sign-in calls share the name "login", this check included, so one rule covers whichever
    // of them the program uses.
    if (!Fault("login", "", done)) inner_.CheckFederationAccount(token, type, std::move(done));
}

void FaultyBackend::AuthorizeFederation(const std::string& token, FederationType type, const std::string& memo,
                                        BackendCallback done) {
    if (!Fault("login", "", done)) inner_.AuthorizeFederation(token, type, memo, std::move(done));
}

void FaultyBackend::CustomSignUp(const std::string& id, const std::string& password, BackendCallback done) {
    if (!Fault("login", "", done)) inner_.CustomSignUp(id, password, std::move(done));
}

void FaultyBackend::CustomLogin(const std::string& id, const std::string& password, BackendCallback done) {
    if (!Fault("login", "", done)) inner_.CustomLogin(id, password, std::move(done));
}

void FaultyBackend::GuestLogin(const std::string& memo, BackendCallback done) {
    if (!Fault("login", "", done)) inner_.GuestLogin(memo, std::move(done));
}

void FaultyBackend::TokenLogin(const std::string& accessToken, BackendCallback done) {
    if (!Fault("login", "", done)) inner_.TokenLogin(accessToken, std::move(done));
}

void FaultyBackend::GetNoticeList(int limit, BackendCallback done) {
    if (!Fault("notices", "", done)) inner_.GetNoticeList(limit, std::move(done));
}

void FaultyBackend::Insert(const std::string& table, const BackendParam& columns, BackendCallback done) {
    if (!Fault("insert", table, done)) inner_.Insert(table, columns, std::move(done));
}

void FaultyBackend::InsertBatch(const std::vector<BackendInsert>& rows, BackendCallback done) {
    // The rules are asked row by row until one takes the call, and only then is `done` moved,
    // which is why the loop may reuse it. An empty batch asks no rule.
    for (const BackendInsert& row : rows)
        if (Fault("insert", row.table, done)) return;
    inner_.InsertBatch(rows, std::move(done));
}

void FaultyBackend::GetMyRows(const std::string& table, int limit, BackendCallback done) {
    if (!Fault("get", table, done)) inner_.GetMyRows(table, limit, std::move(done));
}

void FaultyBackend::UpdateMyRow(const std::string& table, const std::string& inDate, const BackendParam& columns,
                                BackendCallback done) {
    if (!Fault("update", table, done)) inner_.UpdateMyRow(table, inDate, columns, std::move(done));
}

void FaultyBackend::DeleteMyRows(const std::string& table, BackendCallback done) {
    if (!Fault("delete", table, done)) inner_.DeleteMyRows(table, std::move(done));
}

void FaultyBackend::UpdateRankingScore(const std::string& rankingId, const std::string& table,
                                       const std::string& rowInDate, const std::string& scoreColumn,
                                       const BackendParam& columns, BackendCallback done) {
    // The rule is matched on the table whose row is updated; the ranking id plays no part.
    if (!Fault("ranking-update", table, done))
        inner_.UpdateRankingScore(rankingId, table, rowInDate, scoreColumn, columns, std::move(done));
}

void FaultyBackend::GetMyRank(const std::string& rankingId, BackendCallback done) {
    if (!Fault("rank", "", done)) inner_.GetMyRank(rankingId, std::move(done));
}

void FaultyBackend::GetRankList(const std::string& rankingId, int limit, BackendCallback done) {
    if (!Fault("rank-list", "", done)) inner_.GetRankList(rankingId, limit, std::move(done));
}

void FaultyBackend::GetServerTime(BackendCallback done) {
    if (!Fault("time", "", done)) inner_.GetServerTime(std::move(done));
}
