#pragma once
// Where a back-end keeps its accounts, sessions, players' rows, rankings and notices. Each call is
// one transaction of its own; every row call names the owning player, so no call reaches another
// player's rows. The embedded service and the server both work through this interface, on SQLite
// or on PostgreSQL. Failures are thrown as BackendError with the status the caller answers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/BackendAdmin.h"
#include "backend/BackendParam.h"
#include "backend/BackendSession.h"
#include "backend/PasswordHasher.h"

struct BackendStorageOptions {
    int passwordIterations = PasswordHasher::kDefaultIterations;
    int sessionLifetimeDays = 30;  // a session unused this long expires
    // The tables that gain a row at every save keep only this many newest rows per player, enough to
    // restore a recent state by hand; older ones go in the transaction of the insert.
    int keepRows = 20;
    std::vector<std::string> prunedTables{"basedata", "invendata", "shopdata"};

    bool IsPruned(const std::string& table) const;
    // The newest rows a table keeps per player; 0: all.
    int KeepFor(const std::string& table) const { return IsPruned(table) ? keepRows : 0; }
};

class BackendStorage : public BackendAdmin {
public:
    enum class SessionState { Live, Revoked, Superseded };

    // --- Accounts and sessions: each sign-in starts a new connection of the account ----------------
    // "409" when the id is taken; "400" for an id or password that cannot be stored.
    virtual BackendSession SignUp(const std::string& id, const std::string& password) = 0;
    // "401" for an unknown id or a wrong password (the same answer for both).
    virtual BackendSession Login(const std::string& id, const std::string& password) = 0;
    virtual BackendSession CreateGuest(const std::string& memo) = 0;
    // A new connection for a token an earlier sign-in gave; "401" for an unknown or revoked token.
    virtual BackendSession TokenLogin(const std::string& token) = 0;
    // The session a token stands for, with the connection of its last sign-in, without signing in
    // again (a server answering one request); "401" for an unknown or revoked token.
    virtual BackendSession Resume(const std::string& token) = 0;
    virtual SessionState Check(const BackendSession& session) = 0;
    virtual void Revoke(const BackendSession& session) = 0;
    // `listener(player)` runs after every sign-in that this storage learns of, on any thread; a
    // storage shared by several processes reports theirs too where the database can tell.
    virtual void SetSignInListener(std::function<void(std::int64_t player)> listener) = 0;

    // --- The players' rows ----------------------------------------------------------------------
    // Returns the new row's in-date.
    virtual std::string Insert(std::int64_t player, const std::string& table, const BackendParam& columns) = 0;
    // Every row in one transaction, all or none; the new in-dates in call order.
    virtual std::vector<std::string> InsertBatch(std::int64_t player, const std::vector<BackendInsert>& rows) = 0;
    // Newest first, each row with its columns plus "inDate", "updatedAt" and "owner_inDate".
    virtual nlohmann::json Read(std::int64_t player, const std::string& ownerInDate, const std::string& table,
                                int limit) = 0;
    // Writes the given columns into the row with `inDate` (empty: the newest row); "404" when the
    // player has no such row. Returns the row's in-date.
    virtual std::string Update(std::int64_t player, const std::string& table, const std::string& inDate,
                               const BackendParam& columns) = 0;
    // "404" when there were none.
    virtual int DeleteAll(std::int64_t player, const std::string& table) = 0;

    // --- Rankings -------------------------------------------------------------------------------
    // Writes `columns` into the own row and enters its number column `scoreColumn` as the player's
    // score, in one transaction. "404": no such row; "400": no such number column.
    virtual void PushScore(const std::string& rankingId, std::int64_t player, const std::string& table,
                           const std::string& rowInDate, const std::string& scoreColumn,
                           const BackendParam& columns) = 0;
    // The player's line, null without a score.
    virtual nlohmann::json MyRank(const std::string& rankingId, std::int64_t player) = 0;
    virtual nlohmann::json RankList(const std::string& rankingId, int limit) = 0;

    // --- Notices and time -----------------------------------------------------------------------
    // Newest first, 1 to 100.
    virtual std::vector<NoticeStore::Notice> NoticeList(int limit) = 0;
    virtual std::string NowText() = 0;
};
