/*
 * Keeps accounts, sessions, game rows, rankings and notices in PostgreSQL. Methods check their
 * input, borrow a pooled connection and run their SQL, inside a transaction where several writes
 * belong together or a row lock must last. SignUp, CreateGuest, Login and TokenLogin all end in
 * Open, which raises the player's connection number; Check later compares a session with that
 * number. In-dates come from NextGlobalInDate for accounts and notices and from NextRowInDate for
 * game rows, each under a row lock. Times are stored and compared as text, so InDateClock's format
 * must sort in time order.
 */
#include "server/PostgresStorage.h"

#include <map>

#include <nlohmann/json.hpp>

#include "backend/AccountStore.h"
#include "backend/BackendError.h"
#include "backend/BackendNames.h"
#include "backend/GameRowStore.h"
#include "backend/InDateClock.h"
#include "backend/RankingStore.h"
#include "backend/SessionToken.h"
#include "server/PgSchema.h"
#include "server/PgSignInListener.h"

using nlohmann::json;

namespace {

// Writes two lowercase digits per byte, high half first: 167 becomes "a7". Token hashes are looked
// up by this text, so changing its case would lose every stored session.
std::string Hex(const std::vector<unsigned char>& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 0xf];
    }
    return out;
}

// Reverses Hex: "a7" gives 10 * 16 + 7 = 167. It handles lowercase digits only, does not check
// them, and ignores an odd last character.
std::vector<unsigned char> Unhex(const std::string& text) {
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<unsigned char>(digit(text[i]) * 16 + digit(text[i + 1])));
    return out;
}

std::string Num(std::int64_t n) { return std::to_string(n); }

const char* const kUnauthorized = "Session expired, sign in again";

}  // namespace

// The hasher reads options_, as `options` has been moved from by then; options_ must therefore be
// declared before hasher_ in the class. An empty `clock` means the system clock.
PostgresStorage::PostgresStorage(const std::string& url, BackendStorageOptions options, int connections,
                                 InDateClock::Source clock)
    : options_(std::move(options)),
      clock_(clock ? std::move(clock) : InDateClock::Source([] { return std::chrono::system_clock::now(); })),
      hasher_(options_.passwordIterations),
      pool_(url, connections) {
    {
        // The braces return the connection to the pool once the tables exist. A failed migration
        // throws out of the constructor, so no storage runs on a wrong schema.
        auto conn = pool_.Borrow();
        PgSchema::Migrate(*conn);
    }
    listener_ = std::make_unique<PgSignInListener>(url);
}

// Defined here, where PgSignInListener is a complete type, as deleting it through its smart
// pointer requires.
PostgresStorage::~PostgresStorage() = default;

std::string PostgresStorage::NowText() {
    return InDateClock::Format(clock_());
}

// Sessions last used before this moment have expired; with 30 days it lies 720 hours back. Open
// alone renews last_used_at, so merely resuming or checking a session does not prolong it.
std::string PostgresStorage::ExpiryCutoff() const {
    return InDateClock::Format(clock_() - std::chrono::hours(24) * options_.sessionLifetimeDays);
}

// Call this inside a transaction: FOR UPDATE holds the row until commit, so sign-ups and notice
// changes on all server processes take turns. Outside one, the lock would end with the SELECT and
// two callers could read the same last value. A rollback also takes back the stored in-date.
std::string PostgresStorage::NextGlobalInDate(PgConnection& conn) {
    PgResult last = conn.Exec("SELECT value FROM meta WHERE key = 'last_in_date' FOR UPDATE");
    std::string next = InDateClock::After(NowText(), last.Rows() ? last.Text(0, 0) : std::string());
    conn.Exec("INSERT INTO meta(key, value) VALUES('last_in_date', $1) "
              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
              {next});
    return next;
}

// Works like NextGlobalInDate but locks just this player's row, so different players do not wait
// for each other. It needs a transaction for the same reason.
std::string PostgresStorage::NextRowInDate(PgConnection& conn, std::int64_t player) {
    PgResult last = conn.Exec("SELECT last_row_in_date FROM players WHERE id = $1 FOR UPDATE", {Num(player)});
    // The session was accepted earlier, but the player has been deleted since.
    if (!last.Rows()) throw BackendError("401", kUnauthorized);
    std::string next = InDateClock::After(NowText(), last.Text(0, 0));
    conn.Exec("UPDATE players SET last_row_in_date = $1 WHERE id = $2", {next, Num(player)});
    return next;
}

// --- Accounts and sessions -----------------------------------------------------------------------

BackendSession PostgresStorage::Open(PgConnection& conn, std::int64_t player, const std::string& playerInDate,
                                     const std::string& token) {
    // Clears out this player's expired sessions at each sign-in. Sessions still within their
    // lifetime stay, so a player may hold several tokens.
    conn.Exec("DELETE FROM sessions WHERE player_id = $1 AND last_used_at < $2", {Num(player), ExpiryCutoff()});
    BackendSession s;
    s.player = player;
    s.playerInDate = playerInDate;
    std::string now = NowText();
    // The UPDATE locks the player's row until commit, so two sign-ins at once get different
    // numbers, such as 5 and 6. The session holding the highest number is the live one.
    PgResult connection = conn.Exec(
        "UPDATE players SET connection = connection + 1, last_login_at = $1 WHERE id = $2 RETURNING connection",
        {now, Num(player)});
    if (!connection.Rows()) throw BackendError("401", kUnauthorized);
    s.connection = connection.Int(0, 0);
    // An empty token asks for a new session. The token itself goes back to the caller in
    // `s.token`, while the table receives just its hash.
    if (token.empty()) {
        s.token = SessionToken::New();
        s.tokenHash = SessionToken::Hash(s.token);
        conn.Exec("INSERT INTO sessions(token_hash, player_id, created_at, last_used_at, connection) "
                  "VALUES($1, $2, $3, $3, $4)",
                  {Hex(s.tokenHash), Num(player), now, Num(s.connection)});
    } else {
        // The caller already has this token, so `s.token` is left unset and the existing session
        // row takes the new connection number.
        s.tokenHash = SessionToken::Hash(token);
        conn.Exec("UPDATE sessions SET last_used_at = $1, connection = $2 WHERE token_hash = $3",
                  {now, Num(s.connection), Hex(s.tokenHash)});
    }
    // PostgreSQL delivers the notification at commit, so a process that hears it already finds the
    // new connection number. The function is used because a plain NOTIFY statement takes no
    // parameters.
    conn.Exec("SELECT pg_notify($1, $2)", {std::string(PgSignInListener::kChannel), Num(player)});
    return s;
}

BackendSession PostgresStorage::NewAccount(const std::string& kind, const std::string& customId,
                                           const PasswordHasher::Hash* hash, const std::string& memo) {
    auto conn = pool_.Borrow();
    return conn->Transaction([&] {
        // Takes the lock on the global in-date, which lasts until commit; slow work does not
        // belong inside this transaction.
        std::string inDate = NextGlobalInDate(*conn);
        // Guests get a NULL custom_id, since a UNIQUE column accepts many NULLs but would accept
        // an empty string just once. Without a hash the three password columns are NULL as well.
        PgParams params{inDate, kind, kind == "custom" ? std::optional<std::string>(customId) : std::nullopt,
                        hash ? std::optional<std::string>(Hex(hash->salt)) : std::nullopt,
                        hash ? std::optional<std::string>(Hex(hash->digest)) : std::nullopt,
                        hash ? std::optional<std::string>(Num(hash->iterations)) : std::nullopt, memo};
        PgResult created = conn->Exec(
            "INSERT INTO players(in_date, kind, custom_id, password_salt, password_hash, password_iterations, memo, "
            "created_at) VALUES($1, $2, $3, $4, $5, $6, $7, $1) RETURNING id",
            params);
        // In the same transaction as the INSERT, so a failure here leaves no account behind.
        return Open(*conn, created.Int(0, 0), inDate, {});
    });
}

BackendSession PostgresStorage::SignUp(const std::string& id, const std::string& password) {
    AccountStore::CheckNewAccount(id, password);
    {
        // Spares the slow hash when the id is plainly taken. It decides nothing: two sign-ups may
        // both pass it, and the UNIQUE constraint on custom_id then refuses one. The braces give
        // the connection back before hashing and before NewAccount borrows its own.
        auto conn = pool_.Borrow();
        if (conn->Exec("SELECT 1 FROM players WHERE custom_id = $1", {id}).Rows())
            throw BackendError("409", "This id is taken");
    }
    // The slow hash runs before any row is locked.
    PasswordHasher::Hash hash = hasher_.Make(password);
    try {
        return NewAccount("custom", id, &hash, "");
    } catch (const BackendError& e) {
        // PgConnection reports a broken UNIQUE constraint as "409" with database details; the
        // player gets the same words as from the early check.
        if (e.StatusCode() == "409") throw BackendError("409", "This id is taken");
        throw;
    }
}

// Looks the account up, verifies the password, then opens a session. An unknown id and a wrong
// password give the same message, so the answer does not tell which ids exist.
BackendSession PostgresStorage::Login(const std::string& id, const std::string& password) {
    if (!AccountStore::CouldSignIn(id, password)) throw BackendError("401", "Wrong id or password");
    std::int64_t player = 0;
    std::string inDate;
    PasswordHasher::Hash stored;
    {
        auto conn = pool_.Borrow();
        PgResult find = conn->Exec(
            "SELECT id, in_date, password_salt, password_hash, password_iterations FROM players "
            "WHERE custom_id = $1 AND kind = 'custom'",
            {id});
        if (!find.Rows()) {
            hasher_.Decoy(password);
            throw BackendError("401", "Wrong id or password");
        }
        player = find.Int(0, 0);
        inDate = find.Text(0, 1);
        stored.salt = Unhex(find.Text(0, 2));
        stored.digest = Unhex(find.Text(0, 3));
        // The iteration count stored with the account is used, so changing
        // options_.passwordIterations does not lock out existing players.
        stored.iterations = static_cast<int>(find.Int(0, 4));
    }
    // Runs after the block above has returned its connection, so checking a found account's
    // password keeps none busy.
    if (!PasswordHasher::Verify(password, stored)) throw BackendError("401", "Wrong id or password");
    auto conn = pool_.Borrow();
    return conn->Transaction([&] { return Open(*conn, player, inDate, {}); });
}

// Login looks for kind 'custom' and cannot find a guest; the token in the returned session is what
// signs this player in again.
BackendSession PostgresStorage::CreateGuest(const std::string& memo) {
    AccountStore::CheckMemo(memo);
    return NewAccount("guest", "", nullptr, memo);
}

// Resume refuses bad or expired tokens and finds the player, and its connection is back in the
// pool before the next Borrow. Open then makes this session the live one under the same token.
BackendSession PostgresStorage::TokenLogin(const std::string& token) {
    BackendSession known = Resume(token);
    auto conn = pool_.Borrow();
    return conn->Transaction([&] { return Open(*conn, known.player, known.playerInDate, token); });
}

// Recognises a token without changing anything. The connection number returned is the session's
// own, not the player's current one, so an older session stays recognisable as replaced: if it
// signed in as 4 and another device as 5, resuming gives 4 and Check answers Superseded.
BackendSession PostgresStorage::Resume(const std::string& token) {
    if (!SessionToken::LooksValid(token)) throw BackendError("401", kUnauthorized);
    BackendSession s;
    s.tokenHash = SessionToken::Hash(token);
    auto conn = pool_.Borrow();
    PgResult find = conn->Exec(
        "SELECT p.id, p.in_date, s.connection FROM sessions s JOIN players p ON p.id = s.player_id "
        "WHERE s.token_hash = $1 AND s.last_used_at >= $2",
        {Hex(s.tokenHash), ExpiryCutoff()});
    if (!find.Rows()) throw BackendError("401", kUnauthorized);
    s.player = find.Int(0, 0);
    s.playerInDate = find.Text(0, 1);
    s.connection = find.Int(0, 2);
    return s;
}

// Revoked means the session row is gone or expired. Superseded means the token still works but the
// player has signed in elsewhere since; TokenLogin would make it live again.
BackendStorage::SessionState PostgresStorage::Check(const BackendSession& session) {
    auto conn = pool_.Borrow();
    PgResult find = conn->Exec(
        "SELECT p.connection FROM sessions s JOIN players p ON p.id = s.player_id "
        "WHERE s.token_hash = $1 AND p.id = $2 AND s.last_used_at >= $3",
        {Hex(session.tokenHash), Num(session.player), ExpiryCutoff()});
    if (!find.Rows()) return SessionState::Revoked;
    return find.Int(0, 0) == session.connection ? SessionState::Live : SessionState::Superseded;
}

// Removing a session that is already gone is no error. The player's connection number stays as it
// is, so other sessions keep their state.
void PostgresStorage::Revoke(const BackendSession& session) {
    auto conn = pool_.Borrow();
    conn->Exec("DELETE FROM sessions WHERE token_hash = $1", {Hex(session.tokenHash)});
}

// The listener is called on PgSignInListener's thread, not on the thread that sets it.
void PostgresStorage::SetSignInListener(std::function<void(std::int64_t)> listener) {
    listener_->SetListener(std::move(listener));
}

// --- Rows ----------------------------------------------------------------------------------------

std::string PostgresStorage::InsertIn(PgConnection& conn, std::int64_t player, const std::string& table,
                                      const std::string& text) {
    // Locks the player's row first, so callers must be in a transaction. The lock also keeps two
    // inserts of one player from trimming the table at the same time.
    std::string inDate = NextRowInDate(conn, player);
    conn.Exec("INSERT INTO game_rows(player_id, table_name, in_date, updated_at, columns) VALUES($1, $2, $3, $3, $4)",
              {Num(player), table, inDate, text});
    if (int keep = options_.KeepFor(table); keep > 0) {
        // Keeps the newest `keep` rows. With keep = 3 and four rows, OFFSET 2 finds the third
        // newest and the one older row is deleted. With fewer than three rows the subquery gives
        // NULL, the comparison is never true, and nothing is deleted. A `keep` of 0 or less skips
        // the trimming.
        conn.Exec("DELETE FROM game_rows WHERE player_id = $1 AND table_name = $2 AND in_date < "
                  "(SELECT in_date FROM game_rows WHERE player_id = $1 AND table_name = $2 "
                  "ORDER BY in_date DESC LIMIT 1 OFFSET $3)",
                  {Num(player), table, Num(keep - 1)});
    }
    return inDate;
}

std::string PostgresStorage::Insert(std::int64_t player, const std::string& table, const BackendParam& columns) {
    BackendNames::Require(table, "table");
    // Encoded before borrowing, so columns that cannot be encoded fail without occupying a
    // connection.
    std::string text = GameRowStore::RowText(columns);
    auto conn = pool_.Borrow();
    return conn->Transaction([&] { return InsertIn(*conn, player, table, text); });
}

// Every row is checked and encoded before the first write, and one transaction stores them all or
// none. The in-dates come back in the order of `rows`; an empty list gives an empty result.
std::vector<std::string> PostgresStorage::InsertBatch(std::int64_t player, const std::vector<BackendInsert>& rows) {
    std::vector<std::string> texts;
    for (const BackendInsert& row : rows) {
        BackendNames::Require(row.table, "table");
        texts.push_back(GameRowStore::RowText(row.columns));
    }
    auto conn = pool_.Borrow();
    return conn->Transaction([&] {
        std::vector<std::string> inDates;
        for (std::size_t i = 0; i < rows.size(); ++i) inDates.push_back(InsertIn(*conn, player, rows[i].table, texts[i]));
        return inDates;
    });
}

// Returns the newest rows first. `ownerInDate` does not select anything: it is copied into each
// row, and the caller must pass the one that belongs to `player`.
json PostgresStorage::Read(std::int64_t player, const std::string& ownerInDate, const std::string& table, int limit) {
    BackendNames::Require(table, "table");
    if (limit < 1 || limit > GameRowStore::kMaxReadLimit) throw BackendError("400", "Limit must be 1 to 100");
    auto conn = pool_.Borrow();
    PgResult rows = conn->Exec(
        "SELECT in_date, updated_at, columns FROM game_rows WHERE player_id = $1 AND table_name = $2 "
        "ORDER BY in_date DESC LIMIT $3",
        {Num(player), table, Num(limit)});
    json out = json::array();
    for (int i = 0; i < rows.Rows(); ++i) {
        json row = GameRowStore::ParseStored(rows.Text(i, 2));
        // Set after the stored columns are parsed, so these three fields replace any stored
        // columns of the same names.
        row["inDate"] = json{{"S", rows.Text(i, 0)}};
        row["updatedAt"] = json{{"S", rows.Text(i, 1)}};
        row["owner_inDate"] = json{{"S", ownerInDate}};
        out.push_back(std::move(row));
    }
    return out;
}

std::string PostgresStorage::UpdateIn(PgConnection& conn, std::int64_t player, const std::string& table,
                                      const std::string& inDate, const BackendParam& columns) {
    // Callers must be in a transaction, since the lock taken below has to last from reading the
    // columns to writing them back. Otherwise two updates could each merge into the same old row
    // and one change would be lost.
    BackendNames::Require(table, "table");
    json changes = GameRowStore::Encode(columns);
    // The player's row first, as every write of the player takes it: no two orders, no deadlock.
    conn.Exec("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {Num(player)});
    // An empty in-date means the newest row of the table.
    PgResult find = inDate.empty()
                        ? conn.Exec("SELECT id, in_date, columns FROM game_rows WHERE player_id = $1 AND "
                                    "table_name = $2 ORDER BY in_date DESC LIMIT 1",
                                    {Num(player), table})
                        : conn.Exec("SELECT id, in_date, columns FROM game_rows WHERE player_id = $1 AND "
                                    "table_name = $2 AND in_date = $3",
                                    {Num(player), table, inDate});
    if (!find.Rows()) throw BackendError("404", "The player has no such row");
    json stored = GameRowStore::ParseStored(find.Text(0, 2));
    // Merges at the top level: {a, b} updated with {b, c} keeps a, replaces b and adds c. Columns
    // that are not named stay as they were.
    stored.update(changes);
    // in_date is left alone, so an updated row keeps its place in the newest-first order.
    conn.Exec("UPDATE game_rows SET columns = $1, updated_at = $2 WHERE id = $3",
              {GameRowStore::Serialise(stored), NowText(), find.Text(0, 0)});
    return find.Text(0, 1);
}

std::string PostgresStorage::Update(std::int64_t player, const std::string& table, const std::string& inDate,
                                    const BackendParam& columns) {
    auto conn = pool_.Borrow();
    return conn->Transaction([&] { return UpdateIn(*conn, player, table, inDate, columns); });
}

int PostgresStorage::DeleteAll(std::int64_t player, const std::string& table) {
    BackendNames::Require(table, "table");
    auto conn = pool_.Borrow();
    // RETURNING 1 yields one result row per deleted row, which is how the count is obtained.
    PgResult deleted = conn->Exec("DELETE FROM game_rows WHERE player_id = $1 AND table_name = $2 RETURNING 1",
                                  {Num(player), table});
    if (deleted.Rows() == 0) throw BackendError("404", "The player has no rows in this table");
    return deleted.Rows();
}

// --- Rankings ------------------------------------------------------------------------------------

void PostgresStorage::PushScore(const std::string& rankingId, std::int64_t player, const std::string& table,
                                const std::string& rowInDate, const std::string& scoreColumn,
                                const BackendParam& columns) {
    RankingStore::CheckId(rankingId);
    BackendNames::Require(table, "table");
    // UpdateIn would take an empty in-date as the newest row, whereas a ranking entry must name
    // its row exactly.
    if (rowInDate.empty()) throw BackendError("400", "A ranking score needs the row's in-date");
    auto conn = pool_.Borrow();
    conn->Transaction([&] {
        // The row update and the ranking entry share a transaction, so a score that is refused
        // also undoes the column changes.
        if (!columns.Empty()) UpdateIn(*conn, player, table, rowInDate, columns);
        // Reads the row after the update, so the score comes from the merged columns, including
        // those not sent this time.
        PgResult row = conn->Exec(
            "SELECT columns FROM game_rows WHERE player_id = $1 AND table_name = $2 AND in_date = $3",
            {Num(player), table, rowInDate});
        if (!row.Rows()) throw BackendError("404", "The player has no such row");
        auto [score, extra] = RankingStore::Entry(GameRowStore::ParseStored(row.Text(0, 0)), scoreColumn);
        // A player has one entry per ranking, and the latest score replaces it even when it is
        // lower. Pushing an equal score keeps the old updated_at, so the player does not fall
        // behind others tied on that score.
        conn->Exec("INSERT INTO ranking_entries(ranking_id, player_id, table_name, row_in_date, score, columns, "
                   "updated_at) VALUES($1, $2, $3, $4, $5, $6, $7) "
                   "ON CONFLICT(ranking_id, player_id) DO UPDATE SET table_name = excluded.table_name, "
                   "row_in_date = excluded.row_in_date, score = excluded.score, columns = excluded.columns, "
                   "updated_at = CASE WHEN ranking_entries.score = excluded.score THEN ranking_entries.updated_at "
                   "ELSE excluded.updated_at END",
                   {rankingId, Num(player), table, rowInDate, GameRowStore::Cell(score)["N"].dump(), extra, NowText()});
    });
}

json PostgresStorage::MyRank(const std::string& rankingId, std::int64_t player) {
    RankingStore::CheckId(rankingId);
    auto conn = pool_.Borrow();
    // The rank is one more than the number of strictly higher scores: 90, 80, 80, 70 rank 1, 2, 2,
    // 4. RankList numbers its lines the same way.
    PgResult mine = conn->Exec(
        "SELECT p.in_date, r.score, r.columns, "
        "(SELECT COUNT(*) FROM ranking_entries o WHERE o.ranking_id = r.ranking_id AND o.score > r.score) + 1 "
        "FROM ranking_entries r JOIN players p ON p.id = r.player_id WHERE r.ranking_id = $1 AND r.player_id = $2",
        {rankingId, Num(player)});
    // A player without an entry gets a JSON null, not an error.
    if (!mine.Rows()) return json();
    return RankingStore::Line(mine.Text(0, 0), mine.Real(0, 1), mine.Int(0, 3), mine.Text(0, 2));
}

json PostgresStorage::RankList(const std::string& rankingId, int limit) {
    RankingStore::CheckId(rankingId);
    if (limit < 1 || limit > RankingStore::kMaxListLimit) throw BackendError("400", "Limit must be 1 to 100");
    auto conn = pool_.Borrow();
    // Among equal scores the one reached first is listed first; player_id settles what is left, so
    // the order is stable between calls.
    PgResult list = conn->Exec(
        "SELECT p.in_date, r.score, r.columns FROM ranking_entries r JOIN players p ON p.id = r.player_id "
        "WHERE r.ranking_id = $1 ORDER BY r.score DESC, r.updated_at, r.player_id LIMIT $2",
        {rankingId, Num(limit)});
    json out = json::array();
    std::int64_t rank = 0;
    double previous = 0;
    for (int i = 0; i < list.Rows(); ++i) {
        double score = list.Real(i, 1);
        // Ties keep the rank of the first among them, and the next lower score jumps to its
        // position. The test for i == 0 matters when the top score is 0: it equals the starting
        // value of `previous`, and the rank would stay 0.
        if (i == 0 || score != previous) rank = i + 1;
        previous = score;
        out.push_back(RankingStore::Line(list.Text(i, 0), score, rank, list.Text(i, 2)));
    }
    return out;
}

// --- Notices and operators -----------------------------------------------------------------------

std::vector<NoticeStore::Notice> PostgresStorage::ListNotices(int limit) {
    auto conn = pool_.Borrow();
    // A NULL limit means no limit in PostgreSQL, so 0 or less lists everything.
    PgResult rows = conn->Exec("SELECT title, content, in_date FROM notices ORDER BY in_date DESC LIMIT $1",
                               {limit > 0 ? std::optional<std::string>(Num(limit)) : std::nullopt});
    std::vector<NoticeStore::Notice> out;
    for (int i = 0; i < rows.Rows(); ++i) out.push_back({rows.Text(i, 0), rows.Text(i, 1), rows.Text(i, 2)});
    return out;
}

std::vector<NoticeStore::Notice> PostgresStorage::NoticeList(int limit) {
    if (limit < 1 || limit > 100) throw BackendError("400", "Limit must be 1 to 100");
    return ListNotices(limit);
}

std::vector<NoticeStore::Notice> PostgresStorage::Notices() {
    // Unlike NoticeList, this returns the full list.
    return ListNotices(0);
}

bool PostgresStorage::PutNotice(const std::string& title, const std::string& content) {
    if (title.empty()) throw BackendError("400", "A notice needs a title");
    auto conn = pool_.Borrow();
    return conn->Transaction([&] {
        // Uses the same locked counter as new accounts, so sign-ups wait until this transaction
        // ends.
        std::string inDate = NextGlobalInDate(*conn);
        // A changed notice counts as new: it moves to the top with a fresh in-date.
        PgResult put = conn->Exec(
            "INSERT INTO notices(title, content, in_date) VALUES($1, $2, $3) "
            "ON CONFLICT(title) DO UPDATE SET content = excluded.content, in_date = excluded.in_date "
            "RETURNING (xmax <> 0)",
            {title, content, inDate});
        // True when the title existed and was replaced, false when the notice is new: a freshly
        // inserted row has xmax 0, while one updated through ON CONFLICT does not.
        return put.Bool(0, 0);
    });
}

bool PostgresStorage::RemoveNotice(const std::string& title) {
    auto conn = pool_.Borrow();
    // False when no notice has this title.
    return conn->Exec("DELETE FROM notices WHERE title = $1 RETURNING 1", {title}).Rows() > 0;
}

std::vector<BackendAdmin::Player> PostgresStorage::Players() {
    auto conn = pool_.Borrow();
    std::map<std::int64_t, std::string> nicknames;
    // DISTINCT ON keeps the first row of each player in the given order, which is the newest
    // nickname row. ORDER BY must begin with player_id for this to work.
    PgResult names = conn->Exec(
        "SELECT DISTINCT ON (player_id) player_id, columns FROM game_rows WHERE table_name = 'nickname' "
        "ORDER BY player_id, in_date DESC");
    for (int i = 0; i < names.Rows(); ++i) nicknames[names.Int(i, 0)] = GameRowStore::TextColumn(names.Text(i, 1), "nickname");
    PgResult rows = conn->Exec(
        "SELECT p.id, p.in_date, p.kind, p.custom_id, p.created_at, p.last_login_at, "
        "(SELECT COUNT(*) FROM game_rows g WHERE g.player_id = p.id) FROM players p ORDER BY p.in_date");
    std::vector<Player> players;
    for (int i = 0; i < rows.Rows(); ++i) {
        Player p;
        p.id = rows.Int(i, 0);
        p.inDate = rows.Text(i, 1);
        p.kind = rows.Text(i, 2);
        // Guests have a NULL custom_id, which Text turns into an empty string.
        p.customId = rows.Text(i, 3);
        p.createdAt = rows.Text(i, 4);
        p.lastLoginAt = rows.Text(i, 5);
        p.rowCount = rows.Int(i, 6);
        // Players without a nickname row keep the default value.
        if (auto it = nicknames.find(p.id); it != nicknames.end()) p.nickname = it->second;
        players.push_back(std::move(p));
    }
    return players;
}

std::vector<BackendAdmin::Row> PostgresStorage::Rows(const std::string& playerInDate, const std::string& table) {
    auto conn = pool_.Borrow();
    // An empty `table` selects the rows of all tables. The casts give $2 a type, as parameters are
    // sent without one. An unknown player yields an empty list, not an error.
    PgResult rows = conn->Exec(
        "SELECT g.table_name, g.in_date, g.updated_at, g.columns FROM game_rows g JOIN players p ON p.id = g.player_id "
        "WHERE p.in_date = $1 AND ($2::text = '' OR g.table_name = $2::text) ORDER BY g.table_name, g.in_date DESC",
        {playerInDate, table});
    std::vector<Row> out;
    for (int i = 0; i < rows.Rows(); ++i) out.push_back({rows.Text(i, 0), rows.Text(i, 1), rows.Text(i, 2), rows.Text(i, 3)});
    return out;
}
