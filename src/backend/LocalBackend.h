#pragma once
// The in-process back-end: one SQLite database in the user's data folder. The work of a call is
// done at once on the calling (main) thread; only the answer waits: it is posted to the engine's
// dispatcher and reaches the callback at the start of the next frame, never inside the call.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "backend/BackendService.h"
#include "backend/BackendSession.h"
#include "backend/BackendStorage.h"
#include "backend/InDateClock.h"

namespace engine {
class Dispatcher;
}
class SqliteStorage;

struct LocalBackendOptions {
    int passwordIterations = PasswordHasher::kDefaultIterations;
    // Wait for another program's write lock before answering "503". The longest holder is a save
    // of large records on a slow disk; password checks never hold the lock.
    int busyTimeoutMs = 5000;
    int sessionLifetimeDays = 30;  // a session unused this long expires
    int keepRows = 20;             // newest rows kept per player of each table that grows at every save
    // An empty file is a damaged database, not a new one (the data folder says an account exists).
    bool emptyFileIsDamaged = false;
    InDateClock::Source clock;     // empty: the system clock
    // The write-ahead log is copied into the database on a thread of its own, so the disk flushes
    // of a checkpoint never hold up a save.
    bool backgroundCheckpoints = true;
};

class LocalBackend : public BackendService {
public:
    LocalBackend(engine::Dispatcher& dispatcher, std::filesystem::path databaseFile, LocalBackendOptions options = {});
    ~LocalBackend() override;

    BackendResult Initialize() override;
    bool IsInitialized() const override { return storage_ != nullptr; }

    void CheckFederationAccount(const std::string& federationToken, FederationType type, BackendCallback done) override;
    void AuthorizeFederation(const std::string& federationToken, FederationType type, const std::string& memo,
                             BackendCallback done) override;
    void CustomSignUp(const std::string& id, const std::string& password, BackendCallback done) override;
    void CustomLogin(const std::string& id, const std::string& password, BackendCallback done) override;
    void GuestLogin(const std::string& memo, BackendCallback done) override;
    void TokenLogin(const std::string& accessToken, BackendCallback done) override;
    void IsAccessTokenAlive(BackendCallback done) override;
    void Logout(BackendCallback done) override;
    void WatchSecondConnection(const std::string& watchedInDate, std::function<void(bool)> handler) override;

    void GetNoticeList(int limit, BackendCallback done) override;

    void Insert(const std::string& table, const BackendParam& columns, BackendCallback done) override;
    void InsertBatch(const std::vector<BackendInsert>& rows, BackendCallback done) override;
    void GetMyRows(const std::string& table, int limit, BackendCallback done) override;
    void UpdateMyRow(const std::string& table, const std::string& inDate, const BackendParam& columns,
                     BackendCallback done) override;
    void DeleteMyRows(const std::string& table, BackendCallback done) override;

    void UpdateRankingScore(const std::string& rankingId, const std::string& table, const std::string& rowInDate,
                            const std::string& scoreColumn, const BackendParam& columns, BackendCallback done) override;
    void GetMyRank(const std::string& rankingId, BackendCallback done) override;
    void GetRankList(const std::string& rankingId, int limit, BackendCallback done) override;

    void GetServerTime(BackendCallback done) override;

    // Looks for a newer sign-in of this account from another program (every call looks too).
    void Poll() override;

    const std::filesystem::path& DatabaseFile() const { return file_; }


private:
    BackendResult Run(const std::function<BackendResult()>& work);
    void Answer(BackendCallback done, const std::function<BackendResult()>& work);
    // A row write: its session check and the write in one transaction.
    void AnswerWrite(BackendCallback done, const std::function<BackendResult()>& work);
    // Opens a session and makes it this connection's.
    void SignIn(BackendCallback done, const std::function<BackendSession()>& open);
    const BackendSession& RequireSession();
    void RaiseSecondConnection();

    engine::Dispatcher& dispatcher_;
    std::filesystem::path file_;
    LocalBackendOptions options_;
    std::unique_ptr<SqliteStorage> storage_;
    std::string openError_;
    std::optional<BackendSession> session_;
    std::function<void(bool)> secondConnection_;
    bool secondConnectionRaised_ = false;
};
