/*
 * Carries out back-end calls directly against a SQLite storage and posts their results through the
 * dispatcher. A call passes its work to Answer, AnswerWrite or SignIn; Run executes it and turns
 * exceptions into failure results. Work that needs a player calls RequireSession first, and most
 * of the answers are built by BackendAnswers. The calls share the storage opened by Initialize,
 * without which they answer "503", and the session that SignIn sets and Logout clears.
 */
#include "backend/LocalBackend.h"

#include <nlohmann/json.hpp>

#include "engine/Dispatcher.h"
#include "backend/BackendAnswers.h"
#include "backend/AccountStore.h"
#include "backend/BackendError.h"
#include "backend/FederationAccount.h"
#include "backend/SqliteStorage.h"

using nlohmann::json;

LocalBackend::LocalBackend(engine::Dispatcher& dispatcher, std::filesystem::path databaseFile,
                           LocalBackendOptions options)
    : dispatcher_(dispatcher), file_(std::move(databaseFile)), options_(std::move(options)) {}

// Defined here, where the storage type is complete, as deleting it through a unique_ptr requires.
LocalBackend::~LocalBackend() = default;

BackendResult LocalBackend::Initialize() {
    // A repeated call changes nothing: the open storage and any session stay as they are.
    if (storage_) return BackendResult::Ok(json::object());
    try {
        BackendDatabase::Options open;
        open.busyTimeoutMs = options_.busyTimeoutMs;
        open.emptyFileIsDamaged = options_.emptyFileIsDamaged;
        BackendStorageOptions storage;
        storage.passwordIterations = options_.passwordIterations;
        storage.sessionLifetimeDays = options_.sessionLifetimeDays;
        storage.keepRows = options_.keepRows;
        storage_ = std::make_unique<SqliteStorage>(file_, open, storage, options_.clock);
        if (options_.backgroundCheckpoints) storage_->CheckpointInBackground();
        openError_.clear();
        return BackendResult::Ok(json::object());
    } catch (const BackendError& e) {
        // Kept so that later calls can say why the back-end is unavailable. If opening threw,
        // storage_ is still empty and Initialize can be tried again.
        openError_ = e.what();
        return BackendResult::Failure(e.StatusCode(), e.what());
    }
}

BackendResult LocalBackend::Run(const std::function<BackendResult()>& work) {
    // This check lets the work passed in use storage_ without testing it.
    if (!storage_) {
        return BackendResult::Failure(
            "503", openError_.empty() ? "Back-end service is not initialised" : "Back-end unavailable: " + openError_);
    }
    try {
        return work();
    } catch (const BackendError& e) {
        return BackendResult::Failure(e.StatusCode(), e.what());
    } catch (const std::exception& e) {
        return BackendResult::Failure("500", std::string("Back-end failure: ") + e.what());
    }
}

void LocalBackend::Answer(BackendCallback done, const std::function<BackendResult()>& work) {
    // The work runs before this method returns, which is why callers may pass lambdas that capture
    // their arguments by reference. It also runs when there is no callback; only the answer is
    // dropped then.
    BackendResult result = Run(work);
    if (!done) return;
    // Only copies travel with the answer, so it is safe even if this service is gone by then.
    dispatcher_.Post([done = std::move(done), result = std::move(result)] { done(result); });
}

// With a session, the work runs inside InOneWrite, so the session check and the change belong to
// the same write. Without one, the work runs bare and its RequireSession throws "401".
void LocalBackend::AnswerWrite(BackendCallback done, const std::function<BackendResult()>& work) {
    // Signed out: the answer says so, without taking the write lock.
    Answer(std::move(done), [&] { return session_ ? storage_->InOneWrite(work) : work(); });
}

// Tells the handler once and then stays quiet until a new sign-in or a new watch clears the flag.
// The handler is copied into the post, so replacing it later does not affect a report already on
// its way.
void LocalBackend::RaiseSecondConnection() {
    if (!secondConnection_ || secondConnectionRaised_) return;
    secondConnectionRaised_ = true;
    dispatcher_.Post([handler = secondConnection_] { handler(true); });
}

const BackendSession& LocalBackend::RequireSession() {
    if (!session_) throw BackendError("401", "Not signed in");
    // A superseded session leaves the switch to notify the watcher before it throws; a revoked one
    // throws at once. In both cases session_ is kept, so later calls are refused too until the
    // player signs in again or logs out.
    switch (storage_->Check(*session_)) {
        case BackendStorage::SessionState::Live:
            return *session_;
        case BackendStorage::SessionState::Revoked:
            throw BackendError("401", "Session expired, sign in again");
        case BackendStorage::SessionState::Superseded:
            break;
    }
    RaiseSecondConnection();
    throw BackendError("401", BackendAnswers::kSuperseded);
}

void LocalBackend::Poll() {
    // Skips the session check in the storage when there is nobody to tell or the news has already
    // been given.
    if (!storage_ || !session_ || !secondConnection_ || secondConnectionRaised_) return;
    // Run is used for its exception handling: its result is dropped, so a failed check does not
    // reach the caller of Poll.
    Run([this] {
        if (storage_->Check(*session_) == BackendStorage::SessionState::Superseded) RaiseSecondConnection();
        return BackendResult::Ok(json::object());
    });
}

// --- Accounts and session ------------------------------------------------------------------------

void LocalBackend::CheckFederationAccount(const std::string& federationToken, FederationType, BackendCallback done) {
    Answer(std::move(done), [&] {
        // Checked before hashing, so a short token is answered with "400" and not with "404".
        FederationAccount::CheckToken(federationToken);
        if (!storage_->IdTaken(FederationAccount::IdFor(federationToken)))
            return BackendResult::Failure("404", "No account for this platform user");
        return BackendResult::Ok(json::object());
    });
}

// Signs up on the first authorisation and logs in on every later one.
void LocalBackend::AuthorizeFederation(const std::string& federationToken, FederationType, const std::string& memo,
                                       BackendCallback done) {
    SignIn(std::move(done), [&] {
        // Token and memo are both checked before the storage is touched, so a refused memo does
        // not leave a new account behind.
        FederationAccount::CheckToken(federationToken);
        AccountStore::CheckMemo(memo);
        const std::string id = FederationAccount::IdFor(federationToken);
        // The token serves as the password, both when the account is created and on later logins.
        return storage_->IdTaken(id) ? storage_->Login(id, federationToken) : storage_->SignUp(id, federationToken);
    });
}

void LocalBackend::SignIn(BackendCallback done, const std::function<BackendSession()>& open) {
    Answer(std::move(done), [&] {
        // If `open` throws, the assignment does not happen, so a failed sign-in leaves an earlier
        // session in place.
        session_ = open();
        // The new session can be superseded in its turn, so the watcher must be able to hear of it
        // again.
        secondConnectionRaised_ = false;
        return BackendAnswers::SignedIn(*session_);
    });
}

void LocalBackend::CustomSignUp(const std::string& id, const std::string& password, BackendCallback done) {
    SignIn(std::move(done), [&] { return storage_->SignUp(id, password); });
}

void LocalBackend::CustomLogin(const std::string& id, const std::string& password, BackendCallback done) {
    SignIn(std::move(done), [&] { return storage_->Login(id, password); });
}

void LocalBackend::GuestLogin(const std::string& memo, BackendCallback done) {
    SignIn(std::move(done), [&] { return storage_->CreateGuest(memo); });
}

void LocalBackend::TokenLogin(const std::string& accessToken, BackendCallback done) {
    SignIn(std::move(done), [&] { return storage_->TokenLogin(accessToken); });
}

void LocalBackend::IsAccessTokenAlive(BackendCallback done) {
    Answer(std::move(done), [&] {
        // Besides refusing a dead session, this notifies the watcher if the session was
        // superseded.
        RequireSession();
        return BackendResult::Ok(json::object());
    });
}

void LocalBackend::Logout(BackendCallback done) {
    Answer(std::move(done), [&] {
        // Tests only that a session exists and does not use RequireSession, so a revoked or
        // superseded one can still be logged out.
        if (!session_) throw BackendError("401", "Not signed in");
        storage_->Revoke(*session_);
        // Cleared after Revoke, so the session remains if revoking throws.
        session_.reset();
        return BackendResult::Ok(json::object());
    });
}

void LocalBackend::WatchSecondConnection(const std::string&, std::function<void(bool)> handler) {
    // The watch follows the signed-in account, whatever in-date the caller names.
    secondConnection_ = std::move(handler);
    // A new handler gets its own report, even if an earlier one was already told about this
    // session.
    secondConnectionRaised_ = false;
}

// --- Notices, rows, rankings, time ---------------------------------------------------------------

void LocalBackend::GetNoticeList(int limit, BackendCallback done) {
    // Needs no session, so notices can be fetched before signing in.
    Answer(std::move(done), [&] { return BackendAnswers::Notices(*storage_, limit); });
}

void LocalBackend::Insert(const std::string& table, const BackendParam& columns, BackendCallback done) {
    AnswerWrite(std::move(done), [&] { return BackendAnswers::Insert(*storage_, RequireSession(), table, columns); });
}

void LocalBackend::InsertBatch(const std::vector<BackendInsert>& rows, BackendCallback done) {
    AnswerWrite(std::move(done), [&] { return BackendAnswers::InsertBatch(*storage_, RequireSession(), rows); });
}

void LocalBackend::GetMyRows(const std::string& table, int limit, BackendCallback done) {
    // Reads go through Answer and so do not ask for the write lock.
    Answer(std::move(done), [&] { return BackendAnswers::Read(*storage_, RequireSession(), table, limit); });
}

void LocalBackend::UpdateMyRow(const std::string& table, const std::string& inDate, const BackendParam& columns,
                               BackendCallback done) {
    AnswerWrite(std::move(done),
           [&] { return BackendAnswers::Update(*storage_, RequireSession(), table, inDate, columns); });
}

void LocalBackend::DeleteMyRows(const std::string& table, BackendCallback done) {
    AnswerWrite(std::move(done), [&] { return BackendAnswers::Delete(*storage_, RequireSession(), table); });
}

void LocalBackend::UpdateRankingScore(const std::string& rankingId, const std::string& table,
                                      const std::string& rowInDate, const std::string& scoreColumn,
                                      const BackendParam& columns, BackendCallback done) {
    // The session is checked inside the write, as for the row changes above.
    AnswerWrite(std::move(done), [&] {
        return BackendAnswers::PushScore(*storage_, RequireSession(), rankingId, table, rowInDate, scoreColumn,
                                         columns);
    });
}

void LocalBackend::GetMyRank(const std::string& rankingId, BackendCallback done) {
    Answer(std::move(done), [&] { return BackendAnswers::MyRank(*storage_, RequireSession(), rankingId); });
}

void LocalBackend::GetRankList(const std::string& rankingId, int limit, BackendCallback done) {
    Answer(std::move(done), [&] {
        // Called only for its check: the list does not depend on which player asks, but the caller
        // must be signed in.
        RequireSession();
        return BackendAnswers::RankList(*storage_, rankingId, limit);
    });
}

void LocalBackend::GetServerTime(BackendCallback done) {
    // Works without a session, but like the others only once the storage is open.
    Answer(std::move(done), [&] { return BackendAnswers::ServerTime(*storage_); });
}
