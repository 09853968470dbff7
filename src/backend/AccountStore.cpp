/*
 * Keeps player accounts and their sign-in sessions in the database. SignUp, CreateGuest, Login and
 * TokenLogin all end in Open, which clears expired sessions, creates or refreshes one, and gives
 * the player a new connection number. That number is stored with both the player and the session,
 * so Check can tell when a later sign-in has replaced an earlier one. Sessions are stored and
 * looked up by the token's hash, not by the token itself.
 */
#include "backend/AccountStore.h"

#include "backend/BackendDatabase.h"
#include "backend/BackendError.h"
#include "backend/InDateClock.h"
#include "backend/SessionToken.h"

namespace {

// These limits count bytes, so an id in a multi-byte encoding reaches them with fewer characters.
constexpr std::size_t kMaxIdBytes = 64;
constexpr std::size_t kMaxPasswordBytes = 256;
constexpr std::size_t kMaxMemoBytes = 256;
constexpr const char* kExpired = "Session expired, sign in again";

}  // namespace

void AccountStore::CheckNewAccount(const std::string& id, const std::string& password) {
    if (id.empty() || id.size() > kMaxIdBytes) throw BackendError("400", "Id must be 1 to 64 bytes");
    // Reading the bytes as unsigned matters: as negative chars, those of non-ASCII letters would
    // fall below 0x20 and be refused.
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7f) throw BackendError("400", "Id must not contain control characters");
    if (password.empty() || password.size() > kMaxPasswordBytes)
        throw BackendError("400", "Password must be 1 to 256 bytes");
}

void AccountStore::CheckMemo(const std::string& memo) {
    if (memo.size() > kMaxMemoBytes) throw BackendError("400", "Memo must be at most 256 bytes");
}

// A quick test that needs no database and answers false instead of throwing. It is looser than
// CheckNewAccount: an empty password or control characters in the id still pass.
bool AccountStore::CouldSignIn(const std::string& id, const std::string& password) {
    return !id.empty() && id.size() <= kMaxIdBytes && password.size() <= kMaxPasswordBytes;
}

// Raises the number in the database and then reads it back. For a missing player the update
// changes no row, so the read is what detects it.
std::int64_t AccountStore::NextConnection(std::int64_t player) {
    db_.Prepare("UPDATE players SET connection = connection + 1, last_login_at = ?1 WHERE id = ?2")
        .Bind(1, clock_.NowText())
        .Bind(2, player)
        .Run();
    SqliteStatement read = db_.Prepare("SELECT connection FROM players WHERE id = ?1");
    read.Bind(1, player);
    if (!read.Step()) throw BackendError("500", "Account vanished during sign-in");
    return read.Int(0);
}

// SQL compares this text with last_used_at, so expiry works only while the clock's format sorts in
// time order.
std::string AccountStore::ExpiryCutoff() const {
    return InDateClock::Format(clock_.Now() - sessionLifetime_);
}

BackendSession AccountStore::Open(std::int64_t player, const std::string& playerInDate, std::string token) {
    // Clears expired sessions of all players, not just this one. The strict comparison matches the
    // >= in Resume and Check: a session used exactly at the cutoff still counts.
    db_.Prepare("DELETE FROM sessions WHERE last_used_at < ?1").Bind(1, ExpiryCutoff()).Run();
    BackendSession s;
    s.player = player;
    s.playerInDate = playerInDate;
    std::string now = clock_.NowText();
    // An empty token means a new session, and only then does the result carry the raw token, which
    // the caller must pass on because just its hash is stored. Otherwise the existing row is
    // refreshed.
    if (token.empty()) {
        s.token = SessionToken::New();
        s.tokenHash = SessionToken::Hash(s.token);
        db_.Prepare("INSERT INTO sessions(token_hash, player_id, created_at, last_used_at) VALUES(?1, ?2, ?3, ?3)")
            .Bind(1, s.tokenHash)
            .Bind(2, player)
            .Bind(3, now)
            .Run();
    } else {
        s.tokenHash = SessionToken::Hash(token);
        db_.Prepare("UPDATE sessions SET last_used_at = ?1 WHERE token_hash = ?2").Bind(1, now).Bind(2, s.tokenHash).Run();
    }
    // If the player was at 4, this sign-in gets 5, and a session object still holding 4 is
    // reported as superseded by Check.
    s.connection = NextConnection(player);
    db_.Prepare("UPDATE sessions SET connection = ?1 WHERE token_hash = ?2")
        .Bind(1, s.connection)
        .Bind(2, s.tokenHash)
        .Run();
    return s;
}

bool AccountStore::IdTaken(const std::string& id) {
    SqliteStatement taken = db_.Prepare("SELECT 1 FROM players WHERE custom_id = ?1");
    taken.Bind(1, id);
    return taken.Step();
}

// Expects an id and password that already passed CheckNewAccount, and a finished hash; only the
// id's uniqueness is tested here.
BackendSession AccountStore::SignUp(const std::string& id, const PasswordHasher::Hash& hash) {
    if (IdTaken(id)) throw BackendError("409", "This id is taken");
    std::string inDate = clock_.Issue(db_);
    db_.Prepare("INSERT INTO players(in_date, kind, custom_id, password_salt, password_hash, password_iterations, "
                "created_at) VALUES(?1, 'custom', ?2, ?3, ?4, ?5, ?1)")
        .Bind(1, inDate)
        .Bind(2, id)
        .Bind(3, hash.salt)
        .Bind(4, hash.digest)
        .Bind(5, std::int64_t{hash.iterations})
        .Run();
    // Must be read before Open, whose own insert into sessions would change the last row id.
    SqliteStatement created = db_.Prepare("SELECT last_insert_rowid()");
    created.Step();
    return Open(created.Int(0), inDate, {});
}

// Returns the stored hash for the caller to compare with; no password is checked here. Guests are
// filtered out, and an unknown id gives an empty result.
std::optional<AccountStore::Credentials> AccountStore::FindCustom(const std::string& id) {
    SqliteStatement find = db_.Prepare(
        "SELECT id, in_date, password_salt, password_hash, password_iterations FROM players "
        "WHERE custom_id = ?1 AND kind = 'custom'");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    Credentials c;
    c.player = find.Int(0);
    c.playerInDate = find.Text(1);
    c.hash.salt = find.Blob(2);
    c.hash.digest = find.Blob(3);
    c.hash.iterations = static_cast<int>(find.Int(4));
    return c;
}

// Does not see a password: the caller must have verified it against FindCustom's result. The
// account is looked up again by both id and in_date, in case it was removed or its row id reused
// in between.
BackendSession AccountStore::Login(std::int64_t player, const std::string& playerInDate) {
    SqliteStatement find = db_.Prepare("SELECT 1 FROM players WHERE id = ?1 AND in_date = ?2");
    find.Bind(1, player).Bind(2, playerInDate);
    if (!find.Step()) throw BackendError("401", "Wrong id or password");
    return Open(player, playerInDate, {});
}

BackendSession AccountStore::CreateGuest(const std::string& memo) {
    // Checked before a date is issued, so a refused memo changes nothing.
    CheckMemo(memo);
    std::string inDate = clock_.Issue(db_);
    db_.Prepare("INSERT INTO players(in_date, kind, memo, created_at) VALUES(?1, 'guest', ?2, ?1)")
        .Bind(1, inDate)
        .Bind(2, memo)
        .Run();
    SqliteStatement created = db_.Prepare("SELECT last_insert_rowid()");
    created.Step();
    return Open(created.Int(0), inDate, {});
}

// Resume rejects unknown or expired tokens first. Open then keeps the same session row and token
// but raises the connection number.
BackendSession AccountStore::TokenLogin(const std::string& token) {
    BackendSession known = Resume(token);
    return Open(known.player, known.playerInDate, token);
}

// Only reads: it neither extends the session nor raises the connection number. The number returned
// is the session's own, which may be behind the player's, so Check can still report it as
// superseded. Malformed, unknown and expired tokens get the same error.
BackendSession AccountStore::Resume(const std::string& token) {
    if (!SessionToken::LooksValid(token)) throw BackendError("401", kExpired);
    BackendSession s;
    s.tokenHash = SessionToken::Hash(token);
    SqliteStatement find = db_.Prepare(
        "SELECT p.id, p.in_date, s.connection FROM sessions s JOIN players p ON p.id = s.player_id "
        "WHERE s.token_hash = ?1 AND s.last_used_at >= ?2");
    find.Bind(1, s.tokenHash).Bind(2, ExpiryCutoff());
    if (!find.Step()) throw BackendError("401", kExpired);
    s.player = find.Int(0);
    s.playerInDate = find.Text(1);
    s.connection = find.Int(2);
    return s;
}

// A missing row, whether deleted or expired, means Revoked. Otherwise the player's current number
// is compared with the one the caller holds, and a difference means a later sign-in took over.
AccountStore::SessionState AccountStore::Check(const BackendSession& session) {
    SqliteStatement find = db_.Prepare(
        "SELECT p.connection FROM sessions s JOIN players p ON p.id = s.player_id "
        "WHERE s.token_hash = ?1 AND p.id = ?2 AND s.last_used_at >= ?3");
    find.Bind(1, session.tokenHash).Bind(2, session.player).Bind(3, ExpiryCutoff());
    if (!find.Step()) return SessionState::Revoked;
    return find.Int(0) == session.connection ? SessionState::Live : SessionState::Superseded;
}

// Removes this session only. Repeating the call is harmless, as it then matches no row.
void AccountStore::Revoke(const BackendSession& session) {
    db_.Prepare("DELETE FROM sessions WHERE token_hash = ?1").Bind(1, session.tokenHash).Run();
}
