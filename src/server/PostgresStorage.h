#pragma once
// The back-end's storage on PostgreSQL through libpq, for many players and several server
// processes on one database: every statement is parameterised, each call is one transaction, a
// player's writes take turns on the player's row, and sign-ins are announced with NOTIFY.
#include <memory>
#include <string>

#include "backend/BackendStorage.h"
#include "backend/InDateClock.h"
#include "backend/PasswordHasher.h"
#include "server/PgPool.h"

class PgSignInListener;

class PostgresStorage : public BackendStorage {
public:
    // Connects, migrates the schema and starts listening for sign-ins; throws BackendError. `clock`
    // (the system clock when empty) stamps in-dates and times.
    PostgresStorage(const std::string& url, BackendStorageOptions options, int connections = 16,
                    InDateClock::Source clock = {});
    ~PostgresStorage() override;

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

private:
    // A new connection of the player, its session row written, the sign-in announced.
    BackendSession Open(PgConnection& conn, std::int64_t player, const std::string& playerInDate,
                        const std::string& token);
    BackendSession NewAccount(const std::string& kind, const std::string& customId, const PasswordHasher::Hash* hash,
                              const std::string& memo);
    // Takes the player's row for this transaction and issues the player's next row in-date.
    std::string NextRowInDate(PgConnection& conn, std::int64_t player);
    // An in-date unique across the database (accounts, notices).
    std::string NextGlobalInDate(PgConnection& conn);
    // Inside a transaction that took the player's row.
    std::string InsertIn(PgConnection& conn, std::int64_t player, const std::string& table, const std::string& text);
    // Sessions last used before this are expired.
    std::string ExpiryCutoff() const;
    std::string UpdateIn(PgConnection& conn, std::int64_t player, const std::string& table, const std::string& inDate,
                         const BackendParam& columns);
    std::vector<NoticeStore::Notice> ListNotices(int limit);

    BackendStorageOptions options_;
    InDateClock::Source clock_;
    PasswordHasher hasher_;
    PgPool pool_;
    std::unique_ptr<PgSignInListener> listener_;
};
