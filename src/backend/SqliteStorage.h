#pragma once
// The back-end's storage in one SQLite file (WAL): the embedded service's, and the server's by
// default. One connection, used by one thread at a time: calls from several threads take turns.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "backend/BackendDatabase.h"
#include "backend/BackendStorage.h"
#include "backend/InDateClock.h"
#include "backend/PasswordHasher.h"

class AccountStore;
class SqliteCheckpointer;
class GameRowStore;
class NoticeStore;
class RankingStore;

class SqliteStorage : public BackendStorage {
public:
    // Opens (and when allowed creates and migrates) the file; throws BackendError.
    SqliteStorage(const std::filesystem::path& file, BackendDatabase::Options open, BackendStorageOptions options,
                  InDateClock::Source clock = {});
    ~SqliteStorage() override;

    BackendSession SignUp(const std::string& id, const std::string& password) override;
    BackendSession Login(const std::string& id, const std::string& password) override;
    BackendSession CreateGuest(const std::string& memo) override;
    BackendSession TokenLogin(const std::string& token) override;
    BackendSession Resume(const std::string& token) override;
    SessionState Check(const BackendSession& session) override;
    void Revoke(const BackendSession& session) override;
    void SetSignInListener(std::function<void(std::int64_t)> listener) override;

    std::string Insert(std::int64_t player, const std::string& table, const BackendParam& columns) override;
    std::vector<std::string> InsertBatch(std::int64_t player, const std::vector<BackendInsert>& rows) override;
    // Whether a custom account holds the id.
    bool IdTaken(const std::string& id);
    nlohmann::json Read(std::int64_t player, const std::string& ownerInDate, const std::string& table,
                        int limit) override;
    std::string Update(std::int64_t player, const std::string& table, const std::string& inDate,
                       const BackendParam& columns) override;
    int DeleteAll(std::int64_t player, const std::string& table) override;

    void PushScore(const std::string& rankingId, std::int64_t player, const std::string& table,
                   const std::string& rowInDate, const std::string& scoreColumn, const BackendParam& columns) override;
    nlohmann::json MyRank(const std::string& rankingId, std::int64_t player) override;
    nlohmann::json RankList(const std::string& rankingId, int limit) override;

    std::vector<NoticeStore::Notice> NoticeList(int limit) override;
    std::string NowText() override;

    std::vector<NoticeStore::Notice> Notices() override;
    bool PutNotice(const std::string& title, const std::string& content) override;
    bool RemoveNotice(const std::string& title) override;
    std::vector<Player> Players() override;
    std::vector<Row> Rows(const std::string& playerInDate, const std::string& table) override;
    bool ReplaceText(const std::string& playerInDate, const std::string& table, const std::string& inDate,
                     const std::string& column, const std::string& text) override;
    bool InsertText(const std::string& playerInDate, const std::string& table, const std::string& column,
                    const std::string& text) override;

    // Checkpoints on a thread of their own from now on (a server: no request waits for one).
    void CheckpointInBackground();
    // Runs `work`, which may call this storage, in one write transaction under the lock: a session
    // check and the write it allows share one transaction's locks and commit. A throw rolls it back.
    template <typename F>
    auto InOneWrite(F&& work);

private:
    // Runs `work` in a write transaction, under the lock.
    template <typename F>
    auto Write(F&& work);
    BackendSession SignIn(const std::function<BackendSession()>& open);

    // Recursive: calls inside InOneWrite take it again.
    std::recursive_mutex mutex_;
    bool inWrite_ = false;  // an InOneWrite transaction is open; writes join it
    BackendStorageOptions options_;
    PasswordHasher hasher_;
    InDateClock clock_;
    std::unique_ptr<BackendDatabase> db_;
    std::unique_ptr<AccountStore> accounts_;
    std::unique_ptr<GameRowStore> rows_;
    std::unique_ptr<RankingStore> rankings_;
    std::unique_ptr<NoticeStore> notices_;
    std::function<void(std::int64_t)> signInListener_;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
    int nudgedAt_ = 0;  // the log's length in pages at the last nudge
};

template <typename F>
auto SqliteStorage::InOneWrite(F&& work) {
    std::lock_guard lock(mutex_);
    BackendDatabase::WriteTransaction tx(*db_);
    inWrite_ = true;
    struct Joined {
        bool& flag;
        ~Joined() { flag = false; }
    } joined{inWrite_};
    auto result = work();
    tx.Commit();
    return result;
}

