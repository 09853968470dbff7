/*
 * Serves accounts, game rows, rankings and notices from one SQLite connection, which the stores
 * share and mutex_ guards. Reads take the lock and ask a store directly; changes mostly go through
 * Write, which wraps them in a transaction. Sign-ins pass through SignIn, which tells the listener
 * once the write is done. Password hashing happens between locked steps, not inside them. The
 * operator functions at the end query the tables themselves for players and rows, and use the
 * notice store for notices.
 */
#include "backend/SqliteStorage.h"

#include <map>

#include <nlohmann/json.hpp>

#include "backend/AccountStore.h"
#include "backend/BackendError.h"
#include "backend/GameRowStore.h"
#include "backend/NoticeStore.h"
#include "backend/RankingStore.h"
#include "backend/SqliteCheckpointer.h"

using nlohmann::json;
using Tx = BackendDatabase::WriteTransaction;

// The options parameter is moved into options_ first, so the hasher and the account store read the
// member. The database comes before the stores because each is built on *db_. The session lifetime
// is turned from days into hours: 30 days become 720 hours.
SqliteStorage::SqliteStorage(const std::filesystem::path& file, BackendDatabase::Options open,
                             BackendStorageOptions options, InDateClock::Source clock)
    : options_(std::move(options)), hasher_(options_.passwordIterations), clock_(std::move(clock)) {
    db_ = std::make_unique<BackendDatabase>(file, open);
    accounts_ = std::make_unique<AccountStore>(*db_, clock_, std::chrono::hours(24) * options_.sessionLifetimeDays);
    rows_ = std::make_unique<GameRowStore>(*db_, clock_);
    rankings_ = std::make_unique<RankingStore>(*db_, clock_);
    notices_ = std::make_unique<NoticeStore>(*db_, clock_);
}

SqliteStorage::~SqliteStorage() {
    // The checkpointer closes first, so this connection is the last one and folds the log back.
    db_->OnWalCommit({});
    checkpointer_.reset();
}

void SqliteStorage::CheckpointInBackground() {
    std::lock_guard lock(mutex_);
    // A second call changes nothing, so there is one checkpointer and one hook at most.
    if (checkpointer_) return;
    checkpointer_ = std::make_unique<SqliteCheckpointer>(db_->File());
    // The checkpointer is nudged at the length SQLite would checkpoint by itself, so the log file
    // stays short and is written over from its start rather than grown; should the checkpointer
    // fall behind (or its connection fail), this connection checkpoints after all.
    db_->OnWalCommit([this](int pages) {
        if (pages < nudgedAt_) nudgedAt_ = 0;  // the log started over
        // nudgedAt_ spaces the nudges 1000 pages apart instead of sending one with each commit.
        // With the mark at 1000, a commit at 1400 pages does nothing and one at 2000 nudges again.
        // If the next commit then reports 5 pages, the mark falls back to 0 and the next nudge
        // comes at 1000.
        if (pages >= nudgedAt_ + 1000) {
            nudgedAt_ = pages;
            checkpointer_->Nudge();
        }
        if (pages >= 10000) db_->CheckpointNow();
    });
}

// Runs the work under the lock and commits only after it has returned, so a throw skips the commit
// and the changes are dropped. The transaction is declared after the lock and therefore ends
// before the lock is released. Work that returns nothing needs its own branch, since a void result
// cannot be held in a variable across the commit.
template <typename F>
auto SqliteStorage::Write(F&& work) {
    std::lock_guard lock(mutex_);
    if (inWrite_) return work();  // the open InOneWrite transaction commits it
    Tx tx(*db_);
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        tx.Commit();
    } else {
        auto result = work();
        tx.Commit();
        return result;
    }
}

// Runs a session-opening call as a write, then reports the player. The listener is copied under
// the lock but called after this function has let go of it, so a slow listener does not hold up
// other callers here. A listener replaced in between may still receive this one call. If the write
// throws, no one is told.
BackendSession SqliteStorage::SignIn(const std::function<BackendSession()>& open) {
    BackendSession s = Write(open);
    std::function<void(std::int64_t)> listener;
    {
        std::lock_guard lock(mutex_);
        listener = signInListener_;
    }
    if (listener) listener(s.player);
    return s;
}

// The password work runs with no lock held: neither this program's other threads nor another
// program's writes wait for a hash.
BackendSession SqliteStorage::SignUp(const std::string& id, const std::string& password) {
    AccountStore::CheckNewAccount(id, password);
    {
        // Checked before the hash too, so a taken id costs no hashing.
        std::lock_guard lock(mutex_);
        // This is only an early answer: the lock is released before the hash is made, so the id
        // can still be taken by the time the account is written.
        if (accounts_->IdTaken(id)) throw BackendError("409", "This id is taken");
    }
    PasswordHasher::Hash hash = hasher_.Make(password);
    return SignIn([&] { return accounts_->SignUp(id, hash); });
}

BackendSession SqliteStorage::Login(const std::string& id, const std::string& password) {
    // The refusals in this function share one code and text, so the answer does not show whether
    // the id exists.
    if (!AccountStore::CouldSignIn(id, password)) throw BackendError("401", "Wrong id or password");
    std::optional<AccountStore::Credentials> found;
    {
        std::lock_guard lock(mutex_);
        // The credentials are copied out, so the slow verification below works on its own data
        // after the lock is gone.
        found = accounts_->FindCustom(id);
    }
    if (!found) {
        // An unknown id answers as slowly as a wrong password.
        hasher_.Decoy(password);
        throw BackendError("401", "Wrong id or password");
    }
    if (!PasswordHasher::Verify(password, found->hash)) throw BackendError("401", "Wrong id or password");
    return SignIn([&] { return accounts_->Login(found->player, found->playerInDate); });
}

bool SqliteStorage::IdTaken(const std::string& id) {
    std::lock_guard lock(mutex_);
    return accounts_->IdTaken(id);
}

BackendSession SqliteStorage::CreateGuest(const std::string& memo) {
    return SignIn([&] { return accounts_->CreateGuest(memo); });
}

BackendSession SqliteStorage::TokenLogin(const std::string& token) {
    return SignIn([&] { return accounts_->TokenLogin(token); });
}

BackendSession SqliteStorage::Resume(const std::string& token) {
    std::lock_guard lock(mutex_);
    return accounts_->Resume(token);
}

BackendStorage::SessionState SqliteStorage::Check(const BackendSession& session) {
    std::lock_guard lock(mutex_);
    // Translates the store's own state type into the one of the storage interface. Revoked leaves
    // the switch and meets the final return, which also covers a value outside the listed cases.
    switch (accounts_->Check(session)) {
        case AccountStore::SessionState::Live: return SessionState::Live;
        case AccountStore::SessionState::Superseded: return SessionState::Superseded;
        case AccountStore::SessionState::Revoked: break;
    }
    return SessionState::Revoked;
}

void SqliteStorage::Revoke(const BackendSession& session) {
    Write([&] { accounts_->Revoke(session); });
}

void SqliteStorage::SetSignInListener(std::function<void(std::int64_t)> listener) {
    std::lock_guard lock(mutex_);
    signInListener_ = std::move(listener);
}

std::string SqliteStorage::Insert(std::int64_t player, const std::string& table, const BackendParam& columns) {
    return Write([&] { return rows_->Insert(player, table, columns, options_.KeepFor(table)); });
}

std::vector<std::string> SqliteStorage::InsertBatch(std::int64_t player, const std::vector<BackendInsert>& rows) {
    // A refused row throws before the commit, so the transaction keeps none of them.
    return Write([&] {
        // A batch may mix tables, so the store gets a function to look up the keep setting per
        // table, where Insert passes a single value.
        return rows_->InsertBatch(player, rows, [this](const std::string& table) { return options_.KeepFor(table); });
    });
}

json SqliteStorage::Read(std::int64_t player, const std::string& ownerInDate, const std::string& table, int limit) {
    std::lock_guard lock(mutex_);
    return rows_->Read(player, ownerInDate, table, limit);
}

std::string SqliteStorage::Update(std::int64_t player, const std::string& table, const std::string& inDate,
                                  const BackendParam& columns) {
    return Write([&] { return rows_->Update(player, table, inDate, columns); });
}

int SqliteStorage::DeleteAll(std::int64_t player, const std::string& table) {
    return Write([&] { return rows_->DeleteAll(player, table); });
}

// Optionally updates the row, then ranks the player by it, all in one transaction. If the row is
// missing or the push is refused, the column update is dropped as well, so row and ranking do not
// drift apart.
void SqliteStorage::PushScore(const std::string& rankingId, std::int64_t player, const std::string& table,
                              const std::string& rowInDate, const std::string& scoreColumn,
                              const BackendParam& columns) {
    // The id and in-date are checked before Write, so a malformed call never takes the lock or
    // opens a transaction.
    RankingStore::CheckId(rankingId);
    if (rowInDate.empty()) throw BackendError("400", "A ranking score needs the row's in-date");
    Write([&] {
        if (!columns.Empty()) rows_->Update(player, table, rowInDate, columns);
        // Read back after the update, so the score is taken from the row as stored and not from
        // the columns the caller sent. With no columns given, the existing row is ranked as it
        // stands.
        std::optional<json> row = rows_->Columns(player, table, rowInDate);
        if (!row) throw BackendError("404", "The player has no such row");
        rankings_->Push(rankingId, player, table, rowInDate, scoreColumn, *row);
    });
}

json SqliteStorage::MyRank(const std::string& rankingId, std::int64_t player) {
    std::lock_guard lock(mutex_);
    std::optional<json> line = rankings_->Mine(rankingId, player);
    // A player without a rank gets a JSON null, not an error.
    return line ? std::move(*line) : json();
}

json SqliteStorage::RankList(const std::string& rankingId, int limit) {
    std::lock_guard lock(mutex_);
    return rankings_->List(rankingId, limit);
}

std::vector<NoticeStore::Notice> SqliteStorage::NoticeList(int limit) {
    // Zero is refused here, though Notices passes it to the same List call for the operator.
    if (limit < 1 || limit > 100) throw BackendError("400", "Limit must be 1 to 100");
    std::lock_guard lock(mutex_);
    return notices_->List(limit);
}

std::string SqliteStorage::NowText() {
    return clock_.NowText();
}

// --- Operator access -----------------------------------------------------------------------------

std::vector<NoticeStore::Notice> SqliteStorage::Notices() {
    std::lock_guard lock(mutex_);
    return notices_->List(0);
}

bool SqliteStorage::PutNotice(const std::string& title, const std::string& content) {
    return Write([&] { return notices_->Put(title, content); });
}

bool SqliteStorage::RemoveNotice(const std::string& title) {
    return Write([&] { return notices_->Remove(title); });
}

// Builds the list from two queries under one lock: first a nickname for each player who has one,
// then the players themselves with their row counts.
std::vector<BackendAdmin::Player> SqliteStorage::Players() {
    std::lock_guard lock(mutex_);
    std::map<std::int64_t, std::string> nicknames;
    {
        SqliteStatement rows = db_->Prepare(
            "SELECT player_id, columns FROM game_rows WHERE table_name = 'nickname' ORDER BY player_id, in_date DESC");
        while (rows.Step()) {
            std::int64_t player = rows.Int(0);
            // Rows arrive newest first within a player, so the first one seen wins and older
            // nicknames are skipped.
            if (nicknames.count(player)) continue;
            nicknames[player] = GameRowStore::TextColumn(rows.Text(1), "nickname");
        }
    }
    std::vector<Player> players;
    SqliteStatement rows = db_->Prepare(
        "SELECT p.id, p.in_date, p.kind, p.custom_id, p.created_at, p.last_login_at, "
        "(SELECT COUNT(*) FROM game_rows g WHERE g.player_id = p.id) FROM players p ORDER BY p.in_date");
    while (rows.Step()) {
        Player p;
        p.id = rows.Int(0);
        p.inDate = rows.Text(1);
        p.kind = rows.Text(2);
        p.customId = rows.Text(3);
        p.createdAt = rows.Text(4);
        p.lastLoginAt = rows.Text(5);
        p.rowCount = rows.Int(6);
        // Players without a nickname row stay in the list, with the field left at its default. The
        // lookup uses find because operator[] would add an empty entry.
        if (auto it = nicknames.find(p.id); it != nicknames.end()) p.nickname = it->second;
        players.push_back(std::move(p));
    }
    return players;
}

std::vector<BackendAdmin::Row> SqliteStorage::Rows(const std::string& playerInDate, const std::string& table) {
    std::lock_guard lock(mutex_);
    std::vector<Row> out;
    SqliteStatement rows = db_->Prepare(
        "SELECT g.table_name, g.in_date, g.updated_at, g.columns FROM game_rows g JOIN players p ON p.id = g.player_id "
        "WHERE p.in_date = ?1 AND (?2 = '' OR g.table_name = ?2) ORDER BY g.table_name, g.in_date DESC");
    // ?2 appears twice in the query but is one parameter, so a single Bind fills both places. An
    // unknown player gives an empty list, not an error.
    rows.Bind(1, playerInDate).Bind(2, table);
    while (rows.Step()) out.push_back({rows.Text(0), rows.Text(1), rows.Text(2), rows.Text(3)});
    return out;
}

// Sets one text column of an existing row and leaves the row's other columns as they were. The row
// must match player, table and in-date together.
bool SqliteStorage::ReplaceText(const std::string& playerInDate, const std::string& table, const std::string& inDate,
                                const std::string& column, const std::string& text) {
    std::lock_guard lock(mutex_);
    BackendDatabase::WriteTransaction tx(*db_);
    SqliteStatement find = db_->Prepare(
        "SELECT g.id, g.columns FROM game_rows g JOIN players p ON p.id = g.player_id "
        "WHERE p.in_date = ?1 AND g.table_name = ?2 AND g.in_date = ?3");
    find.Bind(1, playerInDate).Bind(2, table).Bind(3, inDate);
    // Leaves without a commit; nothing has been written at this point.
    if (!find.Step()) return false;
    const std::int64_t id = find.Int(0);
    // With exceptions switched off, unreadable text gives a discarded value, which is not an
    // object either. Such a row starts again from an empty object and ends up holding just the new
    // column.
    nlohmann::json columns = nlohmann::json::parse(find.Text(1), nullptr, false);
    if (!columns.is_object()) columns = nlohmann::json::object();
    // Stored values are wrapped in a type tag: column "title" with text "Hi" is saved as
    // {"title":{"S":"Hi"}}.
    columns[column] = {{"S", text}};
    db_->Prepare("UPDATE game_rows SET columns = ?1, updated_at = ?2 WHERE id = ?3")
        .Bind(1, columns.dump())
        .Bind(2, clock_.NowText())
        .Bind(3, id)
        .Run();
    tx.Commit();
    return true;
}

// Adds a row with a single text column for the player with this in-date, or returns false when
// there is none. It writes to the table directly, so the keep setting that Insert passes on plays
// no part.
bool SqliteStorage::InsertText(const std::string& playerInDate, const std::string& table, const std::string& column,
                               const std::string& text) {
    std::lock_guard lock(mutex_);
    BackendDatabase::WriteTransaction tx(*db_);
    SqliteStatement player = db_->Prepare("SELECT id FROM players WHERE in_date = ?1");
    player.Bind(1, playerInDate);
    if (!player.Step()) return false;
    const std::int64_t playerId = player.Int(0);
    // Issued inside the transaction that inserts the row, and only once the player is known to
    // exist.
    const std::string inDate = clock_.Issue(*db_);
    nlohmann::json columns = {{column, {{"S", text}}}};
    // ?3 fills both in_date and updated_at, so a new row starts with the two equal; ReplaceText
    // later moves only updated_at.
    db_->Prepare("INSERT INTO game_rows(player_id, table_name, in_date, updated_at, columns) VALUES(?1, ?2, ?3, ?3, ?4)")
        .Bind(1, playerId)
        .Bind(2, table)
        .Bind(3, inDate)
        .Bind(4, columns.dump())
        .Run();
    tx.Commit();
    return true;
}
